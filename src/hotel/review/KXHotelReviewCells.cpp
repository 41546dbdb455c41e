/*
 * Builds and fills the table cells of the hotel review page: the overall score, the four category
 * scores with bars, and a single guest's review. The constructors create the labels once, and the
 * setters then only replace texts and bar values, so a cell can be reused for other data. For a
 * review, the setter also measures the text and stores its height, which layoutSubviews uses later
 * to size the text label. The same measuring function is open to the table's owner, so that row
 * height and label height come from one calculation.
 */
#include "hotel/review/KXHotelReviewCells.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "HttpKit/Hotel/KXHotelReview.h"
#include "hotel/review/KXHotelPointView.h"
#include "kit/Strings.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Label.h"

namespace {

const gfx::Color kReviewBlue = gfx::Color::rgb255(51, 147, 196);

std::shared_ptr<ui::Label> reviewLabel(const gfx::Rect& frame, const gfx::Font& font, const gfx::Color& color) {
    auto l = ui::Label::create(frame);
    l->setFont(font);
    l->setTextColor(color);
    l->setBackgroundColor(gfx::Color::clear());
    return l;
}

// Formats one number into a printf pattern, so "%.1f" with 4.36 gives "4.4". The pattern must take
// exactly one double, and snprintf cuts a result longer than 63 bytes.
std::string reviewFormat(const char* format, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

}  // namespace

// ---- Summary

KXHotelReviewSummaryCell::KXHotelReviewSummaryCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelInfoCell(style, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(kReviewBlue);
    // The detail label is checked for null here and in layoutSubviews, so a cell style without one
    // still works.
    if (const auto& detail = detailTextLabel()) {
        detail->setFont(gfx::Font::system(14));
        detail->setTextColor(kReviewBlue);
        detail->setTextAlignment(gfx::TextAlignment::Left);
        detail->setNumberOfLines(1);
    }
}

// The frames are set after the base class has done its layout, otherwise its placement would win.
// Both labels are centred vertically: in a cell 44 high, (44 - 20) / 2 puts them at y 12.
void KXHotelReviewSummaryCell::layoutSubviews() {
    KXHotelInfoCell::layoutSubviews();
    const double h = contentView()->bounds().height();
    textLabel()->setFrame({12, (h - 20) / 2, 120, 20});
    if (const auto& detail = detailTextLabel()) detail->setFrame({130, (h - 20) / 2, 120, 20});
}

// ---- Category scores

namespace {

// The place of one category: its title's text key and the frames of title, bar and score.
struct ReviewCategory {
    const char* key;
    gfx::Rect title, bar, value;
};

// The order is relied on twice: the constructor pairs these entries with its list of labels, and
// the point view getters pick their bar by index. Moving an entry means changing both. Each bar is
// 8 high and starts 4 below its 16 high text line, which centres it on that line.
constexpr ReviewCategory kReviewCategories[] = {
    {"health", {12, 12, 120, 16}, {48, 16, 60, 8}, {120, 12, 40, 16}},
    {"environment", {150, 12, 120, 16}, {186, 16, 60, 8}, {260, 12, 40, 16}},
    {"service", {12, 40, 120, 16}, {48, 44, 60, 8}, {120, 40, 40, 16}},
    {"device", {150, 40, 120, 16}, {186, 44, 60, 8}, {260, 40, 40, 16}},
};

}  // namespace

KXHotelReviewServiceCell::KXHotelReviewServiceCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelInfoCell(style, std::move(reuseIdentifier)) {
    // Must stay in the order of kReviewCategories and have as many entries, since i walks both
    // together.
    std::shared_ptr<ui::Label>* values[] = {&healthLabel, &environmentLabel, &serviceLabel, &deviceLabel};
    int i = 0;
    for (const auto& c : kReviewCategories) {
        auto title = reviewLabel(c.title, gfx::Font::system(14), gfx::Color::whiteLevel(0.4));
        title->setText(localizedString(c.key));
        contentView()->addSubview(title);
        *values[i] = reviewLabel(c.value, gfx::Font::boldSystem(14), gfx::Color::black());
        contentView()->addSubview(*values[i]);
        ++i;
    }
}

// Creates the bar in the given slot on the first call and returns the same one afterwards, so the
// frame counts only that first time. The maximum of 5 is set before any score arrives; at the
// default maximum of 0 the bar would stay empty.
const std::shared_ptr<KXHotelPointView>& KXHotelReviewServiceCell::pointView(std::shared_ptr<KXHotelPointView>& slot,
                                                                             const gfx::Rect& frame) {
    if (!slot) {
        slot = KXHotelPointView::create(frame);
        slot->setMaxPoint(5);
        contentView()->addSubview(slot);
    }
    return slot;
}

const std::shared_ptr<KXHotelPointView>& KXHotelReviewServiceCell::healthPointView() {
    return pointView(healthPoint_, kReviewCategories[0].bar);
}
const std::shared_ptr<KXHotelPointView>& KXHotelReviewServiceCell::environmentPointView() {
    return pointView(environmentPoint_, kReviewCategories[1].bar);
}
const std::shared_ptr<KXHotelPointView>& KXHotelReviewServiceCell::servicePointView() {
    return pointView(servicePoint_, kReviewCategories[2].bar);
}
const std::shared_ptr<KXHotelPointView>& KXHotelReviewServiceCell::devicePointView() {
    return pointView(devicePoint_, kReviewCategories[3].bar);
}

void KXHotelReviewServiceCell::setHotelReview(std::shared_ptr<KXHotelReview> review) {
    // Compares pointers, not scores, so changes made inside the same object are not picked up. A
    // new cell given null also returns here and its score labels stay without text.
    if (review == hotelReview_) return;
    hotelReview_ = std::move(review);
    // A summary taken away reads as scores of 0.
    const KXHotelReview none;
    // The reference points either to the stored summary or to the local default object, which
    // therefore has to live until the end of the method.
    const KXHotelReview& r = hotelReview_ ? *hotelReview_ : none;
    healthLabel->setText(reviewFormat("%.1f", r.RatingRoom));
    environmentLabel->setText(reviewFormat("%.1f", r.RatingPosit));
    serviceLabel->setText(reviewFormat("%.1f", r.RatingService));
    deviceLabel->setText(reviewFormat("%.1f", r.RatingCostBenefit));
    // Each bar gets the same field as the label beside it. The getters create the bars here if
    // nothing has asked for them yet.
    healthPointView()->setCurrentPoint(r.RatingRoom);
    environmentPointView()->setCurrentPoint(r.RatingPosit);
    servicePointView()->setCurrentPoint(r.RatingService);
    devicePointView()->setCurrentPoint(r.RatingCostBenefit);
}

// ---- One review

KXHotelReviewDetailCell::KXHotelReviewDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXHotelInfoCell(style, std::move(reuseIdentifier)) {
    const gfx::Color grey = gfx::Color::whiteLevel(0.5);
    allLabel = reviewLabel({12, 9, 64, 16}, gfx::Font::system(14), kReviewBlue);
    healthLabel = reviewLabel({80, 9, 50, 16}, gfx::Font::system(12), grey);
    environmentLabel = reviewLabel({130, 9, 50, 16}, gfx::Font::system(12), grey);
    serviceLabel = reviewLabel({180, 9, 50, 16}, gfx::Font::system(12), grey);
    deviceLabel = reviewLabel({230, 9, 50, 16}, gfx::Font::system(12), grey);
    userLabel = reviewLabel({12, 32, 180, 16}, gfx::Font::system(12), grey);
    dateLabel = reviewLabel({170, 32, 120, 16}, gfx::Font::system(12), grey);
    dateLabel->setTextAlignment(gfx::TextAlignment::Right);
    for (const auto& l : {allLabel, healthLabel, environmentLabel, serviceLabel, deviceLabel, userLabel, dateLabel})
        contentView()->addSubview(l);
    textLabel()->setFont(gfx::Font::system(12));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.4));
    // Zero lines means no limit, so a long review wraps over as many lines as it needs.
    textLabel()->setNumberOfLines(0);
    // Font and line break mode have to match those in contentHeight(), or the measured height no
    // longer fits the text drawn.
    textLabel()->setLineBreakMode(gfx::LineBreakMode::CharWrap);
}

// Static, so a row's height can be worked out before any cell exists for it. The result is rounded
// up to a whole point, because a height of 28.6 cut to 28 could clip the last line. Empty text
// takes no height.
double KXHotelReviewDetailCell::contentHeight(const std::string& text) {
    if (text.empty()) return 0;
    gfx::TextLayout layout(text, gfx::Font::system(12));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(268);
    return std::ceil(layout.exactSize().height);
}

// Every label is written on each change, with an empty string for a missing user, date or text, so
// a reused cell shows nothing of its previous review.
void KXHotelReviewDetailCell::setHotelReviewDetail(std::shared_ptr<KXHotelReviewDetail> detail) {
    if (detail == hotelReviewDetail_) return;
    hotelReviewDetail_ = std::move(detail);
    const KXHotelReviewDetail none;
    const KXHotelReviewDetail& d = hotelReviewDetail_ ? *hotelReviewDetail_ : none;
    allLabel->setText(reviewFormat("总评%.1f分", d.RatingAll));
    healthLabel->setText(reviewFormat("卫生:%.1f", d.RatingRoom));
    environmentLabel->setText(reviewFormat("环境:%.1f", d.RatingPosit));
    serviceLabel->setText(reviewFormat("服务:%.1f", d.RatingService));
    deviceLabel->setText(reviewFormat("设施:%.1f", d.RatingCostBenefit));
    userLabel->setText(d.UID.value_or(""));
    dateLabel->setText(d.WritingDate.value_or(""));
    textLabel()->setText(d.Content.value_or(""));
    // The height is kept for layoutSubviews(), and setNeedsLayout() makes sure that the label's
    // frame follows the new text.
    contentTextHeight = contentHeight(d.Content.value_or(""));
    setNeedsLayout();
}

void KXHotelReviewDetailCell::layoutSubviews() {
    KXHotelInfoCell::layoutSubviews();
    textLabel()->setFrame({12, 50, 276, contentTextHeight});
}
