/*
 * Shows a stay as two equal halves, each with icon, caption, date and week day, followed by a
 * narrow column with the number of nights. The constructor builds both halves through one helper
 * and publishes their labels, so a setter and a direct user of a label change the same view. The
 * layout pass then sizes everything from the row's width.
 */
#include "hotel/search/KXHotelMainCheckCell.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// Everything but the box gets its frame here, relative to the box; the box itself stays
// empty-sized until layout. The date and week texts are only first values, shown until the setters
// replace them.
KXHotelMainCheckCell::Half KXHotelMainCheckCell::makeHalf(const char* caption) {
    Half h;
    h.box = ui::View::create(gfx::Rect{});
    h.box->setBackgroundColor(gfx::Color::clear());
    h.icon = ui::ImageView::create(gfx::Rect{20, 7, 11, 11});
    h.icon->setImage(kitImage("flightSearch_date"));
    h.box->addSubview(h.icon);
    h.caption = ui::Label::create(gfx::Rect{36, 6, 80, 14});
    h.caption->setFont(gfx::Font::system(13));
    h.caption->setTextColor(gfx::Color::gray());
    h.caption->setText(caption);
    h.box->addSubview(h.caption);
    h.date = ui::Label::create(gfx::Rect{20, 25, 80, 22});
    h.date->setFont(gfx::Font::system(18));
    h.date->setText("09月03日");
    h.box->addSubview(h.date);
    h.week = ui::Label::create(gfx::Rect{100, 30, 40, 16});
    h.week->setFont(gfx::Font::system(14));
    h.week->setText("星期二");
    h.box->addSubview(h.week);
    contentView()->addSubview(h.box);
    return h;
}

KXHotelMainCheckCell::KXHotelMainCheckCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    in_ = makeHalf("入住时间");
    out_ = makeHalf("离店时间");
    // These share the label objects inside the halves, so they must be assigned after both halves
    // are built.
    checkInDateLabel = in_.date;
    checkInWeekLabel = in_.week;
    checkOutDateLabel = out_.date;
    checkOutWeekLabel = out_.week;
    daysLabel = ui::Label::create(gfx::Rect{0, 0, 45, 20});
    daysLabel->setFont(gfx::Font::system(13));
    daysLabel->setTextColor(gfx::Color::gray());
    daysLabel->setTextAlignment(gfx::TextAlignment::Center);
    daysLabel->setText("共1晚");
    daysLabel->testId = "hotel.nights";
    contentView()->addSubview(daysLabel);
    // The loop runs over the addresses of the members, so the new views are stored in the cell and
    // not in loop copies.
    for (auto* line : {&line1_, &line2_}) {
        *line = ui::View::create(gfx::Rect{});
        (*line)->setBackgroundColor(gfx::Color::whiteLevel(0.83));
        contentView()->addSubview(*line);
    }
}

void KXHotelMainCheckCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    // The two halves share what the nights label leaves.
    double half = (b.width() - 45) / 2;
    in_.box->setFrame({0, 0, half, b.height()});
    out_.box->setFrame({half, 0, half, b.height()});
    line1_->setFrame({half, 6, 0.5, b.height() - 12});
    daysLabel->setFrame({b.width() - 45, (b.height() - 20) / 2, 45, 20});
    line2_->setFrame({b.width() - 45, 6, 0.5, b.height() - 12});
    for (Half* h : {&in_, &out_}) {
        // The date label ends at x 100, and the week day gets what is left of the half, at most
        // 40. A row 320 wide has halves of 137.5, leaving 37.5; one 375 wide has halves of 165,
        // giving the full 40. Below 245 the width stops at zero instead of turning negative.
        double x = 20 + 80;
        h->week->setFrame({x, 30, std::max(0.0, std::min(40.0, half - x)), 16});
    }
}

// Keeps the text and shows it as given, with no check or formatting. Until the first call the
// stored text is empty although the label already shows one.
void KXHotelMainCheckCell::setCheckInDate(const std::string& t) {
    checkInDate_ = t;
    checkInDateLabel->setText(t);
}

void KXHotelMainCheckCell::setCheckOutDate(const std::string& t) {
    checkOutDate_ = t;
    checkOutDateLabel->setText(t);
}

void KXHotelMainCheckCell::setCheckInweekDay(const std::string& t) {
    checkInweekDay_ = t;
    checkInWeekLabel->setText(t);
}

void KXHotelMainCheckCell::setCheckOutweekDay(const std::string& t) {
    checkOutweekDay_ = t;
    checkOutWeekLabel->setText(t);
}

void KXHotelMainCheckCell::setDay(int64_t d) {
    // The count starts at 0, so the first text stays only until another number is set: 2 shows
    // "共2晚", and a later 0 shows "共0晚".
    if (d == day_) return;
    day_ = d;
    daysLabel->setText("共" + std::to_string(d) + "晚");
}
