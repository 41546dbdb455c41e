/*
 * Builds a row of two bordered image buttons and passes their taps to a weakly held delegate.
 * setUp creates both buttons with one shared lambda, and the tag given to each decides which
 * action its tap runs. layoutSubviews then shows or hides the QQ button and places the phone
 * button to suit.
 */
#include "kit/widgets/KXMineInfoServiceCell.h"

#include "kit/MainScreen.h"
#include "kit/widgets/KXImageButton.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Label.h"

KXMineInfoServiceCell::KXMineInfoServiceCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {}

void KXMineInfoServiceCell::setUp() {
    double w = MainScreen::bounds().width();
    setFrame({0, 0, w, 55});
    setBackgroundColor(std::nullopt);
    setBackgroundView(nullptr);
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    auto weak = weakSelf<KXMineInfoServiceCell>();
    auto make = [&](gfx::Rect frame, const char* image, const char* title, int tag) {
        auto b = KXImageButton::create();
        b->type = 1;
        b->setFrame(frame);
        b->setBackgroundColor(gfx::Color::white());
        b->setBorder(1, gfx::Color::whiteLevel(0.9));
        b->setFont(gfx::Font::system(15));
        b->setImageForState(gfx::imageNamed(image), ui::ControlStateBit::Normal);
        b->setTitleForState(std::string(title), ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        b->imageOrigin = {29, 10};
        // The label must have its size before its height is used to centre it: a height of 18
        // gives y = (44 - 18) / 2 = 13.
        b->titleLabel()->sizeToFit();
        b->titleOrigin = {67, (44 - b->titleLabel()->frame().height()) / 2};
        b->tag = tag;
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, tag](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            if (tag == kPhoneTag)
                self->phoneBtnAction();
            else
                self->qqBtnAction();
        });
        contentView()->addSubview(b);
        return b;
    };
    // At a width of 375 each button is 178.5 wide: the first spans 6 to 184.5 and the second 190.5
    // to 369, leaving 6 points at both sides and between them.
    phoneBtn = make({6, 6, w / 2 - 9, 44}, "icon_mine_kefu", "客服电话", kPhoneTag);
    qqBtn = make({w / 2 + 3, 6, w / 2 - 9, 44}, "icon_mine_qq", "客服QQ", kQQTag);
}

void KXMineInfoServiceCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    double w = bounds().width();
    // Asked on every layout pass, so a change in the installed apps shows at the next one.
    bool qq = sdk::QQService::shared().isQQInstalled();
    qqBtn->setHidden(!qq);
    auto f = phoneBtn->frame();
    phoneBtn->setFrame({qq ? 6 : (w - f.width()) / 2, f.y(), f.width(), f.height()});
}

void KXMineInfoServiceCell::phoneBtnAction() {
    if (auto d = delegate.lock()) d->didClickPhone();
}
void KXMineInfoServiceCell::qqBtnAction() {
    if (auto d = delegate.lock()) d->didClickQQ();
}
