/*
 * Holds one text field, created with an empty frame and sized at layout, whose events go to a
 * delegate set from outside.
 */
#include "mall/order/KXMallOrderGuestbookCell.h"

#include "kit/MainScreen.h"

KXMallOrderGuestbookCell::KXMallOrderGuestbookCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    guestbookField = ui::TextField::create(gfx::Rect{});
    guestbookField->font = gfx::Font::system(14);
    guestbookField->placeholder = "买家留言";
    guestbookField->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    guestbookField->returnKeyType = ui::ReturnKeyType::Done;
    contentView()->addSubview(guestbookField);
}

void KXMallOrderGuestbookCell::setFieldDelegate(std::weak_ptr<ui::TextFieldDelegate> d) {
    fieldDelegate = d;
    guestbookField->delegate = std::move(d);
}

void KXMallOrderGuestbookCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Scales 10 and 300 from a 320-point width: at 375 the field starts near 11.7 and is about
    // 351.6 wide. Its height stays 34, centred in the row.
    double s = MainScreen::bounds().width() / 320;
    guestbookField->setFrame({10 * s, (bounds().height() - 34) / 2, 300 * s, 34});
}
