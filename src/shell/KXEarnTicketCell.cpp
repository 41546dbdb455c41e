/*
 * Shows up to two picture buttons side by side in a table row and reports the tapped one's type to
 * the delegate. The type setters look up a table that supplies both the picture and the side it
 * belongs on.
 */
#include "shell/KXEarnTicketCell.h"

#include "kit/KitImages.h"
#include "platform/ui/Button.h"

namespace {

struct EarnType {
    const char* picture;
    bool left;
};

const EarnType* earnType(int64_t type) {
    static const EarnType types[] = {
        {"filght_type_icon", true},   {"hotel_type_icon", true}, {"folwer_type_icon", false}, {nullptr, false},
        {"baoxian_type_icon", false}, {"gourp_type_icon", true}, {"taxi_type_icon", false}};
    if (type < 1 || type > 7) return nullptr;
    // Types count from 1, the table from 0: type 6 reads types[5], a left picture. Type 4 has an
    // entry without a picture.
    return &types[type - 1];
}

}  // namespace

KXEarnTicketCell::KXEarnTicketCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    leftView = ui::Button::createWithType(ui::ButtonType::Custom);
    leftView->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Left;
    leftView->setBackgroundColor(gfx::Color::red());
    leftView->exclusiveTouch = true;
    rightView = ui::Button::createWithType(ui::ButtonType::Custom);
    rightView->contentHorizontalAlignment = ui::ContentHorizontalAlignment::Right;
    rightView->setBackgroundColor(gfx::Color::green());
    rightView->exclusiveTouch = true;
    for (auto& b : {leftView, rightView}) {
        b->addAction(ui::ControlEvent::TouchUpInside,
                     [this](ui::Control& c) { buttonAction(static_cast<ui::Button&>(c)); });
        contentView()->addSubview(b);
    }
}

void KXEarnTicketCell::setLeftType(int64_t t) {
    if (t == leftType) return;
    leftType = t;
    updateViewIconWith(t);
}

void KXEarnTicketCell::setRightType(int64_t t) {
    if (t == rightType) return;
    rightType = t;
    updateViewIconWith(t);
}

void KXEarnTicketCell::updateViewIconWith(int64_t type) {
    const EarnType* e = earnType(type);
    if (!e || !e->picture) return;
    // The table picks the side, not the setter that was called, so setLeftType expects 1, 2 or 6
    // and setRightType 3, 5 or 7.
    auto& button = e->left ? leftView : rightView;
    button->setBackgroundImageForState(kitImage(e->picture), ui::ControlStateBit::Normal);
    button->testId = std::string("earn-") + std::to_string(type);
}

void KXEarnTicketCell::buttonAction(ui::Button& b) {
    auto d = delegate.lock();
    if (!d) return;
    d->didSelectWithEarnType(&b == leftView.get() ? leftType : rightType);
}

void KXEarnTicketCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto b = bounds();
    if (isFull) {
        leftView->setFrame(b);
        return;
    }
    // A 10-point gap separates the halves: a width of 310 gives two buttons of 150, the right one
    // starting at 160.
    double w = (b.width() - 10) / 2;
    leftView->setFrame({0, 0, w, b.height()});
    rightView->setFrame({w + 10, 0, w, b.height()});
}

void KXEarnTicketCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    // The types and pictures are kept, so setting the same type again skips the picture update.
    isFull = false;
}
