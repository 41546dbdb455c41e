/*
 * Draws four kinds of row for a hotel's detail page: the hotel's summary, an icon-and-text line, a
 * room type and a rate plan. Constructors build the subviews once; the setters for a hotel or plan
 * copy its fields into them and call setNeedsLayout, and layoutSubviews then places everything,
 * measuring text where positions depend on it. Such a setter returns at once when given the
 * pointer it already holds, so fields changed inside the same object stay unseen until a different
 * object is set. Pictures arrive later through the image loader, and taps and bookings go out
 * through weakly held delegates.
 */
#include "hotel/detail/KXHotelDetailCells.h"

#include <cmath>
#include <cstdio>

#include "hotel/detail/KXHotelRoomView.h"
#include "kit/KitImages.h"
#include "kit/Strings.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const gfx::Color kDetailBlue = gfx::Color::rgb255(77, 208, 246);

std::shared_ptr<ui::Label> detailLabel(double size, const gfx::Color& color) {
    auto l = ui::Label::create(gfx::Rect{});
    l->setFont(gfx::Font::system(size));
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// A missing value and an empty string both count as no text; the order of the test keeps the
// dereference from running on a missing value.
bool hasText(const std::optional<std::string>& t) { return t && !t->empty(); }

}  // namespace

// ---- Summary

KXHotelDetailSummaryCell::KXHotelDetailSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    iconBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    iconBtn->setFrame({12, 12, 100, 100});
    iconBtn->setCornerRadius(2);
    iconBtn->setClipsToBounds(true);
    iconBtn->adjustsImageWhenHighlighted = false;
    iconBtn->testId = "hotel.detail.picture";
    // The closure captures a plain this because the cell owns the button and the button holds the
    // closure: a shared pointer to the cell would make a cycle that keeps both alive.
    iconBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { checkPictures(); });
    // The count strip is a child of the picture button, filling its bottom 18 of 100 points (82 +
    // 18), so it is clipped to the same rounded corners. It stays hidden until loadPicture gets an
    // answer.
    hotelPicTotaLab = ui::Label::create(gfx::Rect{0, 82, 100, 18});
    hotelPicTotaLab->setFont(gfx::Font::boldSystem(12));
    hotelPicTotaLab->setTextColor(gfx::Color::white());
    hotelPicTotaLab->setTextAlignment(gfx::TextAlignment::Center);
    hotelPicTotaLab->setBackgroundColor(gfx::Color::black().withAlpha(0.5));
    hotelPicTotaLab->setHidden(true);
    iconBtn->addSubview(hotelPicTotaLab);
    hotelNameLab = detailLabel(18, gfx::Color::black());
    hotelNameLab->setNumberOfLines(2);
    hotelTypeLab = detailLabel(13, kDetailBlue);
    hotelScoreLab = detailLabel(13, kDetailBlue);
    hotelReviewLab = detailLabel(14, gfx::Color::black());
    hotelReviewLab->setFrame({80, 90, 100, 16});
    reviewBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    reviewBtn->setTitleForState("查看点评", ui::ControlStateBit::Normal);
    reviewBtn->setTitleColorForState(kDetailBlue, ui::ControlStateBit::Normal);
    reviewBtn->titleLabel()->setFont(gfx::Font::system(13));
    reviewBtn->testId = "hotel.detail.reviews";
    reviewBtn->setHidden(true);
    reviewBtn->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { checkUserRating(); });
    contentView()->addSubview(reviewBtn);
    for (const std::shared_ptr<ui::View>& v :
         {std::shared_ptr<ui::View>(iconBtn), std::shared_ptr<ui::View>(hotelNameLab),
          std::shared_ptr<ui::View>(hotelTypeLab), std::shared_ptr<ui::View>(hotelScoreLab),
          std::shared_ptr<ui::View>(hotelReviewLab)})
        contentView()->addSubview(v);
}

// Goes through a number so that %g drops trailing zeros: "5.0" gives "5分". Text that does not
// start with a number parses as 0 and gives "0分".
std::string KXHotelDetailSummaryCell::scoreText(const std::string& score) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::strtod(score.c_str(), nullptr));
    return std::string(buf) + "分";
}

void KXHotelDetailSummaryCell::loadPicture(const std::string& url) {
    std::weak_ptr<KXHotelDetailSummaryCell> weak = std::static_pointer_cast<KXHotelDetailSummaryCell>(self<ui::View>());
    // Recorded before the request starts, so that the callback can compare its own address with
    // the latest one asked for, even if the answer comes at once.
    loadingUrl_ = url;
    // The placeholder replaces the earlier picture straight away, so a previous hotel's photo is
    // not on show while the new one loads.
    iconBtn->setImageForState(kitImage("default_hotel_logo_200"), ui::ControlStateBit::Normal);
    ui::ImageLoader::shared().loadImage(url, [weak, url](const gfx::Image& image, const std::optional<fnd::Error>&) {
        // The loader's callback holds the cell weakly: a cell released during the load is not kept
        // alive by it, and the answer is dropped.
        auto cell = weak.lock();
        // A picture asked for later wins.
        if (!cell || url != cell->loadingUrl_) return;
        // A failed load leaves the placeholder in place, but the count strip below is still
        // revealed, since the number of pictures does not depend on this one loading.
        if (!image.isNull()) cell->iconBtn->setImageForState(image, ui::ControlStateBit::Normal);
        cell->hotelPicTotaLab->setHidden(false);
    });
}

// Null is accepted: it blanks the three texts and hides the review button, because every field is
// then read from an empty hotel.
void KXHotelDetailSummaryCell::setHotelInfo(std::shared_ptr<KXHotelInfoDetail> info) {
    if (info == hotelInfo_) return;
    hotelInfo_ = std::move(info);
    // Kept as a named local because h may refer to it until the end of the method.
    const KXHotelInfoDetail empty;
    const KXHotelInfoDetail& h = hotelInfo_ ? *hotelInfo_ : empty;
    hotelNameLab->setText(h.productName.value_or(""));
    // A star value that is present wins even when it is an empty string; the hotel type is used
    // only when the star is missing altogether.
    hotelTypeLab->setText(h.hotelStar ? *h.hotelStar : h.hotelType.value_or(""));
    hotelScoreLab->setText(h.score ? scoreText(*h.score) : "");
    reviewBtn->setHidden(!hasText(h.productId));
    // The hotel's own logo goes first. When it has none, nothing is requested here and setPicList
    // can supply the first picture of its list instead.
    if (hasText(h.bigLogoUrl)) loadPicture(*h.bigLogoUrl);
    setNeedsLayout();
}

// Compares lists by picture id and address, in order, so a repeated call with the same pictures
// neither rewrites the count nor restarts a load.
void KXHotelDetailSummaryCell::setPicList(const std::vector<KXHotelPictureInfo>& list) {
    std::vector<std::string> ids;
    for (const auto& p : list) ids.push_back(p.hotelImageId + "|" + p.midUrl);
    // The flag separates "never set" from "set to an empty list": without it a first empty list
    // would equal the initial picIds_ and return before the count became "0张".
    if (picListSet_ && ids == picIds_) return;
    picListSet_ = true;
    picIds_ = std::move(ids);
    hotelPicTotaLab->setText(std::to_string(list.size()) + "张");
    if ((!hotelInfo_ || !hasText(hotelInfo_->bigLogoUrl)) && !list.empty()) loadPicture(list.front().midUrl);
}

void KXHotelDetailSummaryCell::checkPictures() {
    if (auto d = delegate.lock()) d->checkHotelPictures();
}

void KXHotelDetailSummaryCell::checkUserRating() {
    if (auto d = delegate.lock()) d->checkHotelRating();
}

// The order matters, as each frame starts from the one before: name, type below it, score beside
// the type, review button beside the score. At a width of 320, x is 112 + 20 = 132 and the name
// gets 178; a name 22 high puts the type at y = 12 + 22 + 6 = 40.
void KXHotelDetailSummaryCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const double W = contentView()->bounds().width();
    const double x = iconBtn->frame().maxX() + 20;
    double nameH = std::min(70.0, hotelNameLab->sizeThatFits({W - 10 - x, 70}).height);
    hotelNameLab->setFrame({x, 12, W - 10 - x, nameH});
    gfx::Size t = hotelTypeLab->sizeThatFits({W - x, 18});
    hotelTypeLab->setFrame({x, hotelNameLab->frame().maxY() + 6, t.width, t.height});
    double sx = hotelTypeLab->frame().maxX() + 5;
    gfx::Size s = hotelScoreLab->sizeThatFits({W - sx, 18});
    hotelScoreLab->setFrame({sx, hotelTypeLab->frame().y(), std::min(s.width, W - sx), s.height});
    // Tall enough to tap, centred on the score's line.
    const double rx = hotelScoreLab->frame().maxX() + 10;
    // The width gives way to the right margin of 8 and never goes negative: at W = 320, rx = 280
    // leaves 32 of the 60 points, and rx = 315 leaves 0.
    reviewBtn->setFrame({rx, hotelScoreLab->frame().midY() - 15, std::max(0.0, std::min(60.0, W - 8 - rx)), 30});
}

// ---- Address rows

KXHotelDetailAddressCell::KXHotelDetailAddressCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    iconView = ui::ImageView::create(gfx::Rect{0, 0, 11, 11});
    accessaryView = ui::ImageView::create(gfx::Rect{0, 0, 8, 12});
    accessaryView->setImage(kitImage("ico_arrow_list"));
    contentView()->addSubview(iconView);
    contentView()->addSubview(accessaryView);
    textLabel()->setFont(gfx::Font::system(13));
    textLabel()->setTextColor(gfx::Color::gray());
    textLabel()->setBackgroundColor(gfx::Color::clear());
    detailTextLabel()->setFont(gfx::Font::system(12));
    detailTextLabel()->setTextColor(kDetailBlue);
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
    detailTextLabel()->setBackgroundColor(gfx::Color::clear());
}

// Works inwards from the right edge: arrow, then the 50-point detail, and the text takes what is
// left. At a width of 320 the arrow starts at 302, the detail at 242, and the text runs from 31
// for 201 points.
void KXHotelDetailAddressCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    gfx::Rect b = contentView()->bounds();
    iconView->setFrame({10, b.height() / 2 - 5.5, 11, 11});
    accessaryView->setFrame({b.width() - 10 - 8, b.height() / 2 - 6, 8, 12});
    detailTextLabel()->setFrame({accessaryView->frame().x() - 10 - 50, 0, 50, b.height()});
    double x = iconView->frame().maxX() + 10;
    textLabel()->setFrame({x, 0, detailTextLabel()->frame().x() - 10 - x, b.height()});
}

// ---- Room type

KXHotelRoomTypeCell::KXHotelRoomTypeCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {
    setHiddenLine(true);
    iconView = ui::ImageView::create(gfx::Rect{15, 12, 60, 60});
    iconView->contentMode = ui::ContentMode::ScaleAspectFill;
    iconView->setClipsToBounds(true);
    nameLab = detailLabel(16, gfx::Color::black());
    nameLab->setNumberOfLines(2);
    descLab = detailLabel(14, gfx::Color::whiteLevel(0.4));
    arrowView = ui::ImageView::create(gfx::Rect{0, 0, 10, 15});
    arrowView->setImage(kitImage("ico_arrow_list"));
    lineView = ui::ImageView::create(gfx::Rect{});
    lineView->setImage(kitImage("line_cell_top").stretchable(2, 0));
    textLabel()->setFont(gfx::Font::system(16));
    textLabel()->setNumberOfLines(0);
    for (const std::shared_ptr<ui::View>& v :
         {std::shared_ptr<ui::View>(iconView), std::shared_ptr<ui::View>(nameLab), std::shared_ptr<ui::View>(descLab),
          std::shared_ptr<ui::View>(arrowView), std::shared_ptr<ui::View>(lineView)})
        contentView()->addSubview(v);
}

// Null is stored as well but leaves the labels and picture as they were; advanceBooking then hands
// null to its delegate.
void KXHotelRoomTypeCell::setRoomInfo(std::shared_ptr<KXHotelSKU> plan) {
    if (plan == roomInfo) return;
    roomInfo = std::move(plan);
    if (!roomInfo) return;
    nameLab->setText(roomInfo->roomTypeName.value_or(""));
    std::string desc;
    if (hasText(roomInfo->areaSize)) desc = "面积:" + *roomInfo->areaSize;
    // The space leads the bed part to part it from the area, as in "面积:20 床型:大床".
    if (hasText(roomInfo->bedType)) desc += " 床型:" + *roomInfo->bedType;
    descLab->setText(desc);
    ui::ImageLoader::shared().setImage(iconView, roomInfo->midLogoUrl.value_or(""), kitImage("default_room_logo_120"));
    setNeedsLayout();
}

// Expanding turns the arrow a quarter turn; collapsing puts back the default transform. Only the
// arrow changes here: showing or hiding the plans is the caller's work.
void KXHotelRoomTypeCell::setExpanded(bool expanded) {
    expanded_ = expanded;
    arrowView->setTransform(expanded ? gfx::AffineTransform::rotation(M_PI / 2) : gfx::AffineTransform());
}

void KXHotelRoomTypeCell::advanceBooking() {
    if (auto d = delegate.lock()) d->advanceBookingRoom(roomInfo);
}

void KXHotelRoomTypeCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    gfx::Rect b = contentView()->bounds();
    // Placed by its centre, which the turn made in setExpanded leaves alone, so the same line
    // serves the expanded and the collapsed arrow.
    arrowView->setCenter({b.width() - 10 - 5, b.height() / 2});
    double x = iconView->frame().maxX() + 5;
    // Leaves room for the 10-point arrow, its 10-point margin and a 5-point gap: at a width of
    // 320, x is 80 and w is 215, so text ends at 295 and the arrow starts at 300.
    double w = b.width() - 10 - 10 - 5 - x;
    double nh = nameLab->sizeThatFits({w, 44}).height;
    nameLab->setFrame({x, 15, w, nh});
    descLab->setFrame({x, nameLab->frame().maxY() + 3, w, 18});
    lineView->setFrame({0, b.height() - 1, b.width(), 1});
}

// ---- Rate plan

KXHotelDetailRoomSubCell::KXHotelDetailRoomSubCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    lineView = ui::ImageView::create(gfx::Rect{});
    lineView->setImage(kitImage("line_cell_top").stretchable(2, 0));
    titleLabel = detailLabel(14, gfx::Color::black());
    titleLabel->setNumberOfLines(0);
    priceLabel = detailLabel(18, gfx::Color::red());
    priceLabel->setTextAlignment(gfx::TextAlignment::Center);
    pointLabel = detailLabel(10, gfx::Color::rgb255(255, 165, 78));
    pointLabel->setTextAlignment(gfx::TextAlignment::Center);
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBtn->setBackgroundImageForState(kitImage("icon_order_btn").stretchable(3, 3), ui::ControlStateBit::Normal);
    checkBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    checkBtn->titleLabel()->setFont(gfx::Font::system(13));
    // The button is only a mark: it takes no touches, so a tap on it counts as a tap on the row.
    checkBtn->userInteractionEnabled = false;
    icon = ui::ImageView::create(gfx::Rect{});
    for (const std::shared_ptr<ui::View>& v :
         {std::shared_ptr<ui::View>(lineView), std::shared_ptr<ui::View>(titleLabel),
          std::shared_ptr<ui::View>(priceLabel), std::shared_ptr<ui::View>(pointLabel),
          std::shared_ptr<ui::View>(checkBtn), std::shared_ptr<ui::View>(icon)})
        contentView()->addSubview(v);
}

std::string KXHotelDetailRoomSubCell::priceText(double averageFee) {
    // Written as a negated test so that NaN, for which every comparison is false, lands here
    // together with zero and negative fees.
    if (!(averageFee > 0)) return "¥暂无价格";
    char buf[64];
    std::snprintf(buf, sizeof buf, "¥%.0f", averageFee);
    return buf;
}

// A null plan is stored but the row keeps its last contents, since the return below comes before
// any label is touched.
void KXHotelDetailRoomSubCell::setPlan(std::shared_ptr<KXHotelSKU> p) {
    if (p == plan) return;
    plan = std::move(p);
    if (!plan) return;
    titleLabel->setText(plan->roomRatePlanName.value_or(""));
    gfx::AttributedString price(priceText(plan->averageFee), gfx::Font::system(18), gfx::Color::red());
    // Both results of priceText begin with "¥", so the range at position 0 covers the sign, which
    // shrinks to 12 points beside the 18-point price.
    price.addAttributes(0, 1, {.font = gfx::Font::system(12)});
    priceLabel->setAttributedText(price);
    pointLabel->setText("送" + plan->points.value_or("") + "现金券");
    const std::string supplier = plan->attributeValue1.value_or("");
    if (supplier == "00001")
        icon->setImage(kitImage("xc_cabin_icon"));
    else if (supplier == "00002")
        icon->setImage(kitImage("hotel_yl_icon"));
    else
        icon->setImage(gfx::Image());
    // For a missing or different code the image is cleared and the view hidden, so a reused row
    // does not keep the badge of the plan it showed before.
    icon->setHidden(supplier != "00001" && supplier != "00002");
    checkBtn->setTitleForState(plan->isPrePay() ? "预付" : localizedString("reserve"), ui::ControlStateBit::Normal);
    // A status of 0 changes the button's state only; as the button takes no touches, a tap there
    // reaches the row either way.
    checkBtn->setEnabled(plan->status != 0);
    setNeedsLayout();
}

void KXHotelDetailRoomSubCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    gfx::Rect b = contentView()->bounds();
    const double shift = b.width() - 320;  // the right-hand items keep their distance to the edge
    lineView->setFrame({0, b.height() - 1, b.width(), 1});
    // The title narrows on rows under 320 but does not widen beyond: at 300, shift is -20 and the
    // width 160; at 375 it stays 180 while the price moves to 235 and the button to 320, still 13
    // points from the edge.
    titleLabel->setFrame({15, 8, 180 + std::min(0.0, shift), 35});
    priceLabel->setFrame({180 + shift, 17, 80, 20});
    pointLabel->setFrame({160 + shift, priceLabel->frame().maxY(), 100, 12});
    checkBtn->setFrame({265 + shift, 16, 42, 30});
    icon->setFrame({15, titleLabel->frame().maxY() + 4, 44, 18});
}
