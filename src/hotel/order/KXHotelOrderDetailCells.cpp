/*
 * Draws the rows of an order detail table: titles, name and value pairs, rows that open something,
 * and the action button. The owner dequeues a cell and fills it, and layoutSubviews computes the
 * frames from the content size at that moment. The button takes its title and visibility from
 * hotelOrderAction, so a tap handler that asks the same function does what the title says.
 */
#include "hotel/order/KXHotelOrderDetailCells.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
const gfx::Color kOrderDetailOrange = gfx::Color::rgb255(255, 154, 64);

// Keeps the view's own height, so that must be set before: a label 20 high in a row of 35 gets y
// 7.5.
void centreVertically(ui::View& v, double x, double width, double height) {
    v.setFrame({x, (height - v.frame().height()) / 2, width, v.frame().height()});
}
}  // namespace

// The order of the tests matters: -99 has to be caught before the rest, or it would fall through
// to Cancel. Status 7 still gives Cancel, while 8 and -1 give Delete.
KXHotelOrderAction hotelOrderAction(const KXHotelOrderBase& order) {
    if (order.status == -99) return KXHotelOrderAction::None;
    if (order.status == -1 || order.status > 7) return KXHotelOrderAction::Delete;
    return KXHotelOrderAction::Cancel;
}

KXHotelOrderDetailTitleCell::KXHotelOrderDetailTitleCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    textLabel()->setFont(gfx::Font::system(15));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.6));
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

void KXHotelOrderDetailTitleCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // The base layout has already placed the label, so its y and height are kept and just the side
    // margins of 12 are imposed.
    auto f = textLabel()->frame();
    textLabel()->setFrame({12, f.y(), contentView()->bounds().width() - 24, f.height()});
}

KXHotelOrderDetailInfoCell::KXHotelOrderDetailInfoCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    nameLabel = ui::Label::create(gfx::Rect{12, 0, 0, 20});
    valueLabel = ui::Label::create(gfx::Rect{0, 0, 0, 20});
    for (auto* l : {nameLabel.get(), valueLabel.get()}) {
        l->setFont(gfx::Font::system(14));
        l->setBackgroundColor(std::nullopt);
        l->truncatesOnPurpose = true;
    }
    // Sets the default text colours, so a new cell and a reused one start from the same state.
    prepareForReuse();
    contentView()->addSubview(nameLabel);
    contentView()->addSubview(valueLabel);
}

void KXHotelOrderDetailInfoCell::setInfoName(const std::string& text) {
    // The name's width decides where the value starts, so a changed name needs a new layout; the
    // same text again costs nothing.
    if (nameLabel->text() == text) return;
    nameLabel->setText(text);
    setNeedsLayout();
}

void KXHotelOrderDetailInfoCell::setInfoValue(const std::string& text) {
    if (valueLabel->text() == text) return;
    valueLabel->setText(text);
    setNeedsLayout();
}

// False leaves the colour alone. The way back to grey is prepareForReuse, which has to run before
// a highlighted cell serves a plain row.
void KXHotelOrderDetailInfoCell::setIsRed(bool red) {
    if (red) valueLabel->setTextColor(kOrderDetailOrange);
}

void KXHotelOrderDetailInfoCell::prepareForReuse() {
    nameLabel->setTextColor(gfx::Color::whiteLevel(0.6));
    valueLabel->setTextColor(gfx::Color::whiteLevel(0.4));
}

void KXHotelOrderDetailInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    // The name gets its full width first and the value takes what is left. With a name 60 wide in
    // a row of 320, the value starts at 82 and is 228 wide; a name that fills the row leaves it 0.
    double nameWidth = nameLabel->sizeThatFits({w, 0}).width;
    centreVertically(*nameLabel, 12, nameWidth, h);
    double x = 12 + nameWidth + 10;
    centreVertically(*valueLabel, x, std::max(0.0, w - x - 10), h);
}

KXHotelOrderDetailAccessoryCell::KXHotelOrderDetailAccessoryCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    icon = ui::ImageView::create(gfx::Rect{12, 0, 0, 0});
    icon->contentMode = ui::ContentMode::Center;
    infoLabl = ui::Label::create(gfx::Rect{12, 0, 0, 20});
    infoLabl->setFont(gfx::Font::system(14));
    infoLabl->setTextColor(gfx::Color::whiteLevel(0.6));
    infoLabl->setBackgroundColor(std::nullopt);
    infoLabl->truncatesOnPurpose = true;
    contentView()->addSubview(icon);
    contentView()->addSubview(infoLabl);
}

void KXHotelOrderDetailAccessoryCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width(), h = contentView()->bounds().height();
    double x = 12;
    // Without an image the text moves to the left margin. An icon 20 wide puts the text at 42, no
    // icon puts it at 12.
    if (const auto& image = icon->image()) {
        gfx::Size s = image.size();
        icon->setFrame({12, (h - s.height) / 2, s.width, s.height});
        x = 12 + s.width + 10;
    } else {
        icon->setFrame({12, h / 2, 0, 0});
    }
    centreVertically(*infoLabl, x, std::max(0.0, w - x - 4), h);
}

KXHotelOrderDetailHandleCell::KXHotelOrderDetailHandleCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    handelBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    handelBtn->setBackgroundImageForState(gfx::imageNamed("flght_cancelOrder").stretchable(7, 7),
                                          ui::ControlStateBit::Normal);
    handelBtn->setTitleColorForState(kOrderDetailOrange, ui::ControlStateBit::Normal);
    handelBtn->setFont(gfx::Font::system(14));
    handelBtn->testId = "hotel-order-detail.handle";
    // Shown once the order is known: until then nothing says what a tap would do.
    handelBtn->setHidden(true);
    contentView()->addSubview(handelBtn);
}

void KXHotelOrderDetailHandleCell::setOrderDetail(const std::shared_ptr<KXHotelOrderDetail>& order) {
    orderDetail = order;
    // A missing order counts as None, the same as a deleted one, so the button stays hidden until
    // a record arrives.
    auto action = order ? hotelOrderAction(*order) : KXHotelOrderAction::None;
    handelBtn->setHidden(action == KXHotelOrderAction::None);
    handelBtn->setTitleForState(action == KXHotelOrderAction::Delete ? "删除订单" : "取消订单",
                                ui::ControlStateBit::Normal);
}

void KXHotelOrderDetailHandleCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    // The button scales with the row: at a width of 320 it is 73.6 wide and starts at 123.2.
    double w = b.width() * 0.23;
    handelBtn->setFrame({(b.width() - w) / 2, (b.height() - 30) / 2, w, 30});
}
