/*
 * Fills a table cell with a sideways-scrolling row of order buttons, whose count is fixed at
 * set-up from a stored setting; each tap runs through the button's tag to the owner's callback as
 * a plain index.
 */
#include "mine/KXMineInfoOrderCell.h"

#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

namespace {
struct OrderKind {
    const char* title;
    const char* image;
};
// The position here is the index handed to the callback, and 车险 has to stay last because a count
// of 5 drops the final entry.
constexpr OrderKind kKinds[] = {{"商城订单", "icon_mine_mall"},   {"酒店订单", "icon_mine_hotel"},
                                {"机票订单", "icon_mine_flight"}, {"鲜花订单", "icon_mine_flower"},
                                {"团购订单", "icon_mine_tuan"},   {"车险订单", "icon_mine_carinsure"}};
}  // namespace

void KXMineInfoOrderCell::setUp() {
    double w = MainScreen::bounds().width();
    setFrame({0, 0, w, 60});
    bool carInsurance = fnd::UserDefaults::standard().boolean(kIsSupportCarInsurance);
    int count = carInsurance ? 6 : 5;
    // With six kinds on a 320-point screen each button is 320 / 5.8, about 55, wide, so the
    // content is about 331 wide and scrolls.
    double bw = carInsurance ? w / 5.8 : w / 5;
    scrollView = ui::ScrollView::create(gfx::Rect{0, 0, w, 60});
    scrollView->setContentSize({count * bw, 60});
    contentView()->addSubview(scrollView);
    auto weak = weakSelf<KXMineInfoOrderCell>();
    for (int i = 0; i < count; ++i) {
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({i * (bw + 1), 0, bw, 60});
        gfx::Image image = gfx::imageNamed(kKinds[i].image);
        b->setImageForState(image, ui::ControlStateBit::Normal);
        b->setTitleForState(std::string(kKinds[i].title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        b->setFont(gfx::Font::system(13));
        b->imageEdgeInsets = {0, 14, 20, 0};
        b->titleEdgeInsets = {18, -image.size().width, -10, 0};
        b->tag = 1000 + i;
        // The cell holds the button through its views, so a strong capture would keep the cell
        // alive for good.
        b->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
            if (auto self = weak.lock()) self->btnAction(c.tag);
        });
        scrollView->addSubview(b);
    }
}

void KXMineInfoOrderCell::btnAction(int tag) {
    if (orderCellCallback) orderCellCallback(tag - 1000);
}
