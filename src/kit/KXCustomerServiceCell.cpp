/*
 * Builds a row of one or two buttons and passes their taps to a weakly held delegate. The
 * constructor asks once whether QQ is installed, so a cell already built keeps its layout if that
 * changes. A button's tag carries the choice, which connectCustomerService turns into type 1 or 2.
 */
#include "kit/KXCustomerServiceCell.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

KXCustomerServiceCell::KXCustomerServiceCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    double s = MainScreen::factor();
    auto makeButton = [this](const gfx::Rect& frame, const char* title, const char* picture, int tag) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame(frame);
        b->setTitleForState(title, ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(14));
        b->setTitleColorForState(gfx::Color{18 / 255.0, 146 / 255.0, 203 / 255.0, 1}, ui::ControlStateBit::Normal);
        b->setImageForState(kitImage(picture), ui::ControlStateBit::Normal);
        b->imageEdgeInsets = gfx::EdgeInsets{0, 30, 0, 60};
        b->tag = tag;
        // The action holds a plain pointer because the cell owns the button as a subview; a shared
        // pointer would make a cycle.
        b->addAction(ui::ControlEvent::TouchUpInside,
                     [this](ui::Control& c) { connectCustomerService(static_cast<ui::Button&>(c)); });
        addSubview(b);
    };
    // With s at 1 the left button spans 0 to 159, the divider 159.5 to 160.5 and the right button
    // 161 to 320.
    if (sdk::QQService::shared().isQQInstalled()) {
        auto divider = ui::ImageView::create(kitImage("Line_InCell").stretchable(0, 2));
        divider->setFrame({159.5 * s, 0, 1, 44});
        contentView()->addSubview(divider);
        makeButton({0, 0, 159 * s, 44}, "在线客服", "customer_online", kOnlineTag);
        makeButton({161 * s, 0, 159 * s, 44}, "客服电话", "customer_call", kHotlineTag);
    } else {
        makeButton({0, 0, 320 * s, 44}, "客服电话", "customer_call", kHotlineTag);
    }
}

void KXCustomerServiceCell::connectCustomerService(ui::Button& sender) {
    // Any tag other than kOnlineTag is reported as the hotline, and a tap without a living
    // delegate is dropped.
    if (auto d = delegate.lock()) d->didConnectCustomerServiceWithTpye(sender.tag == kOnlineTag ? 1 : 2);
}
