#pragma once
#include <cstdint>

#include "kit/PlaceholderScreen.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

// The flower-service (type 3) and group-buy (type 6) notices. The flower notice's "同意" already
// leads into the flower shop.
class KXGroupProtocolViewController : public PlaceholderScreen {
    FND_CREATE(KXGroupProtocolViewController)
public:
    KXGroupProtocolViewController() : PlaceholderScreen("服务须知") {}
    int64_t type = 0;

    void viewDidLoad() override {
        PlaceholderScreen::viewDidLoad();
        if (type != 3) return;
        auto agree = ui::Button::createWithType(ui::ButtonType::Custom);
        auto b = view()->bounds();
        agree->setFrame({40, b.height() - 70, b.width() - 80, 44});
        agree->setBackgroundColor(gfx::Color::rgb255(214, 79, 118));
        agree->setTitleForState(std::string("同意"), ui::ControlStateBit::Normal);
        agree->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
        agree->testId = "groupProtocol.agree";
        agree->addTarget(
            weakSelf<KXGroupProtocolViewController>(),
            [weak = weakSelf<KXGroupProtocolViewController>()](ui::Control&) {
                auto self = weak.lock();
                if (!self) return;
                auto shop = ScreenRegistry::shared().make(screens::kFlowerMain);
                if (auto nav = self->navigationController(); nav && shop) nav->pushViewController(shop, true);
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(agree);
    }
};
