/*
 * Lays out a row that shows the check-in and check-out dates side by side, with a calendar icon
 * before them and a "修改" label and arrow after them. The constructor creates the views,
 * layoutSubviews places them, the two setters fill in the dates, and modifyCheckDate passes a wish
 * to change them on to the delegate.
 */
#include "hotel/search/KXHotelDetailDateInfoCell.h"

#include "kit/KitImages.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXHotelDetailDateInfoCell::KXHotelDetailDateInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    auto icon = ui::ImageView::create(gfx::Rect{0, 0, 11, 11});
    icon->setImage(kitImage("flightSearch_date"));
    calendarIcon_ = icon;
    auto arrow = ui::ImageView::create(gfx::Rect{0, 0, 8, 12});
    arrow->setImage(kitImage("ico_arrow_list"));
    arrow_ = arrow;
    modify_ = ui::Label::create(gfx::Rect{0, 0, 30, 16});
    modify_->setFont(gfx::Font::system(12));
    modify_->setTextColor(gfx::Color::rgb255(77, 208, 246));
    modify_->setTextAlignment(gfx::TextAlignment::Right);
    modify_->setBackgroundColor(gfx::Color::clear());
    modify_->setText("修改");
    // Both date labels get the same look and an empty frame; their size depends on the cell's
    // width and is set in layoutSubviews.
    for (auto* l : {&checkInLabel, &checkOutLabel}) {
        *l = ui::Label::create(gfx::Rect{});
        (*l)->setFont(gfx::Font::system(13));
        (*l)->setTextColor(gfx::Color::gray());
        (*l)->setBackgroundColor(gfx::Color::clear());
    }
    for (const std::shared_ptr<ui::View>& v :
         {calendarIcon_, arrow_, std::shared_ptr<ui::View>(modify_), std::shared_ptr<ui::View>(checkInLabel),
          std::shared_ptr<ui::View>(checkOutLabel)})
        contentView()->addSubview(v);
}

void KXHotelDetailDateInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    double midY = b.height() / 2;
    calendarIcon_->setFrame({10, midY - 5.5, 11, 11});
    arrow_->setFrame({b.width() - 18, midY - 6, 8, 12});
    modify_->setFrame({b.width() - 18 - 10 - 30, midY - 8, 30, 16});
    // The dates share the space between icon and "修改" equally. At a width of 320, right is 267 and
    // w is 118, so check-in spans 31 to 149 and check-out 149 to 267. That reaches 5 points into
    // the box of modify_, whose text is right aligned.
    double left = 31, right = b.width() - 58 + 5;
    double w = (right - left) / 2;
    checkInLabel->setFrame({left, midY - 8, w, 16});
    checkOutLabel->setFrame({left + w, midY - 8, w, 16});
}

void KXHotelDetailDateInfoCell::setCheckInDate(const std::string& t) {
    // Texts of up to 5 units are ignored and the former date stays: "05-12" is dropped, while
    // "05-12 周一" is stored and shown as "入住 05-12 周一".
    if (fnd::u16len(t) <= 5) return;
    checkInDate_ = t;
    checkInLabel->setText("入住 " + t);
}

void KXHotelDetailDateInfoCell::setCheckOutDate(const std::string& t) {
    // Same length rule as for check-in, so an empty text does not clear the label.
    if (fnd::u16len(t) <= 5) return;
    checkOutDate_ = t;
    checkOutLabel->setText("离店 " + t);
}

// Changes nothing in the cell itself; the labels change only through the setters. Without a
// delegate the call has no effect.
void KXHotelDetailDateInfoCell::modifyCheckDate() {
    if (auto d = delegate.lock()) d->modifyDate();
}
