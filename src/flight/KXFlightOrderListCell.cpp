/*
 * Builds and fills the order rows of the flight list. create() makes the labels once, scaling
 * their horizontal places to the screen width, and setFlightOrder() refills those same labels
 * whenever a row is reused or the table reloads. The status badge gets its final place in
 * layoutSubviews(), since it hangs from the content view's right edge. The second row type shares
 * the label helper but measures itself from the frame it is given.
 */
#include "flight/KXFlightOrderListCell.h"

#include "kit/MainScreen.h"
#include "platform/ca/Layer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// The label joins its parent here, so a caller may let go of the returned pointer, as build() does
// with the arrow.
std::shared_ptr<ui::Label> orderRowLabel(ui::View& parent, gfx::Rect frame, gfx::Font font, gfx::Color color) {
    auto l = ui::Label::create(frame);
    l->setFont(font);
    l->setTextColor(color);
    parent.addSubview(l);
    return l;
}

// Joins the parts that are present without a separator: "北京", "首都" and "T3" give "北京首都T3", without
// the terminal "北京首都", and with nothing set an empty string.
std::string placeOf(const std::optional<std::string>& city, const std::optional<std::string>& airport,
                    const std::optional<std::string>& terminal) {
    std::string out;
    for (const auto* part : {&city, &airport, &terminal})
        if (fnd::hasLength(*part)) out += **part;
    return out;
}
// Wide enough for the longest status, "已付款待出票", in its 11-point bold with room at both ends.
constexpr double kBadgeWidth = 78;
// Level with the times at 56; at 22 points high the badge ends at 77, just above the buyer line at
// 78.
constexpr double kBadgeTop = 55;
}  // namespace

// Both kinds of row share one reuse identifier and the buyer line is decided once in build(), so a
// table should hold rows of one kind.
KXFlightOrderListCell::KXFlightOrderListCell(bool enterprise)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, kReuseIdentifier), enterprise_(enterprise) {}

// Rows must be made here: after the bare constructor the labels are still null, and
// setFlightOrder() uses them without a test.
std::shared_ptr<KXFlightOrderListCell> KXFlightOrderListCell::create(bool enterprise) {
    auto cell = std::make_shared<KXFlightOrderListCell>(enterprise);
    cell->build();
    return cell;
}

void KXFlightOrderListCell::build() {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    // Places are given for a 320-point width. On a 375-point screen s is about 1.17, so the
    // arrival column moves from 140 to about 164; tops and heights stay unscaled.
    double s = MainScreen::bounds().width() / 320;
    auto& c = *contentView();
    auto gray = gfx::Color::whiteLevel(0.5), dark = gfx::Color::whiteLevel(0.2);
    dateLab = orderRowLabel(c, {15 * s, 8, 130 * s, 16}, gfx::Font::system(11), gray);
    airlineLab = orderRowLabel(c, {145 * s, 8, 150 * s, 16}, gfx::Font::system(11), dark);
    orgPlaceLab = orderRowLabel(c, {15 * s, 30, 102 * s, 22}, gfx::Font::system(16), dark);
    orgPlaceLab->adjustsFontSizeToFitWidth = true;
    dstPlaceLab = orderRowLabel(c, {140 * s, 30, 94 * s, 22}, gfx::Font::system(16), dark);
    dstPlaceLab->adjustsFontSizeToFitWidth = true;
    auto arrow = orderRowLabel(c, {120 * s, 30, 20 * s, 22}, gfx::Font::system(14), gray);
    arrow->setText("→");
    arrow->setTextAlignment(gfx::TextAlignment::Center);
    takeOffLab = orderRowLabel(c, {15 * s, 56, 80 * s, 20}, gfx::Font::boldSystem(15), gfx::Color::black());
    arrivalLab = orderRowLabel(c, {140 * s, 56, 60 * s, 20}, gfx::Font::boldSystem(15), gfx::Color::black());
    // The x of 0 lasts until the first layoutSubviews().
    statusBadge = ui::ImageView::create(gfx::Rect{0, kBadgeTop, kBadgeWidth, 22});
    statusBadge->layer()->setCornerRadius(8);
    statusBadge->setClipsToBounds(true);
    c.addSubview(statusBadge);
    // A child of the badge, so it moves along when the badge is placed.
    statusLab = orderRowLabel(*statusBadge, {0, 0, kBadgeWidth, 22}, gfx::Font::boldSystem(11), gfx::Color::white());
    statusLab->setTextAlignment(gfx::TextAlignment::Center);
    statusLab->adjustsFontSizeToFitWidth = true;
    // Ends at 96, inside the 102-point row the list gives enterprise accounts; other rows are 88
    // high and leave buyerLab null.
    if (enterprise_) buyerLab = orderRowLabel(c, {15 * s, 78, 230 * s, 18}, gfx::Font::system(12), gray);
}

void KXFlightOrderListCell::layoutSubviews() {
    // The base lays out first, then the content width is read. With a width of 287 the badge
    // starts at 205, while on a 320-point screen the arrival time ends at 200.
    KXBaseLineCell::layoutSubviews();
    // At the right of the times, clear of the arrival place and of the row's arrow.
    statusBadge->setFrame({contentView()->bounds().width() - kBadgeWidth - 4, kBadgeTop, kBadgeWidth, 22});
}

void KXFlightOrderListCell::setFlightOrder(const std::shared_ptr<KXFlightOrder>& order) {
    // Compares the pointers, not the contents: a field edited on the same order object shows up
    // here only if it is set above the early return below.
    bool changed = order != flightOrder;
    flightOrder = order;
    if (!order) return;
    // The status may change on the same object (a cancel on the detail): it and its badge are redone.
    std::string status = order->orderShowStatus.value_or("");
    statusLab->setText(status);
    // The grey-out depends on the exact display text; another status, or an empty one, gets the
    // orange image.
    statusBadge->setImage(status == "已取消" ? gfx::imageNamed("flight_hasbeenCancelled").stretchable(5, 10)
                                             : gfx::imageNamed("person_buttom_orange3_normal").stretchable(10, 10));
    // A filled row has at least the date prefix, so an empty date label means the row was not
    // filled yet and must go on even for the same order.
    if (!changed && !dateLab->text().empty()) return;
    // The row shows the first item of an order. Without items the flight fields are emptied, so
    // nothing stays from the row's previous order.
    auto item = order->orderItems.empty() ? nullptr : order->orderItems.front();
    dateLab->setText("起飞日期:" + (item ? item->flightDate().value_or("") : std::string()));
    airlineLab->setText(item ? item->airlineName.value_or("") + " " + item->flightNo.value_or("") : std::string());
    orgPlaceLab->setText(item ? placeOf(item->orgCityName, item->orgAirportName, item->orgAirportTerminal) : "");
    dstPlaceLab->setText(item ? placeOf(item->dstCityName, item->dstAirportName, item->dstAirportTerminal) : "");
    takeOffLab->setText(item ? item->takeOffTime.value_or("") : std::string());
    arrivalLab->setText(item ? item->arrivalTime.value_or("") : std::string());
    if (buyerLab) {
        std::string nick = order->buyerNick.value_or("");
        // Only type 0 falls back to the current account; for other types a missing nick leaves the
        // prefix alone.
        if (order->orderType == 0 && nick.empty()) nick = "当前账号";
        buyerLab->setText("下单人：" + nick);
    }
}

// The frame is set here because build() takes its width and height for the layout.
KXEmployeeFloghtOrderCell::KXEmployeeFloghtOrderCell(const gfx::Rect& frame) : KXBaseLineCell() { setFrame(frame); }

std::shared_ptr<KXEmployeeFloghtOrderCell> KXEmployeeFloghtOrderCell::create(const gfx::Rect& frame) {
    auto cell = std::make_shared<KXEmployeeFloghtOrderCell>(frame);
    cell->build();
    return cell;
}

void KXEmployeeFloghtOrderCell::build() {
    auto& c = *contentView();
    double w = frame().width(), h = frame().height();
    auto dark = gfx::Color::whiteLevel(0.2);
    double y = 12;
    // The loop goes over the addresses of the fields, so each new label lands in its member. The
    // tops are 12, 44 and 76, which leaves 108 for the price.
    for (auto* label : {&flightNameLabel, &regionTimeLabel, &passengerLabel}) {
        *label = orderRowLabel(c, {20, y, w - 40, 20}, gfx::Font::system(16), dark);
        y += 32;
    }
    priceLabel = orderRowLabel(c, {20, y, w - 40, 20}, gfx::Font::boldSystem(16), gfx::Color::red());
    completeBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    // Anchored to the bottom right corner: a frame of 320 by 140 puts the button at 192, 107.
    completeBtn->setFrame({w - 8 - 120, h - 5 - 28, 120, 28});
    completeBtn->setTitleForState("出票成功", ui::ControlStateBit::Normal);
    c.addSubview(completeBtn);
}
