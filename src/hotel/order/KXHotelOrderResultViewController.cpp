/*
 * Builds the page shown once an order has been submitted: a table whose header carries a picture
 * and two centred texts, over a single row with the order code and hotel name. viewDidLoad creates
 * the table and hangs the result of makeHeader on it, and the row reads hotelOrder and hotelInfo
 * when it is drawn. Nothing here reloads the table, so both should be set before the page appears.
 * A tap on the row puts the user's id on the order and pushes the detail page with it.
 */
#include "hotel/order/KXHotelOrderResultViewController.h"

#include "core/KXUserInfo.h"
#include "hotel/order/KXHotelOrderDetailViewController.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXHotelOrderResultViewController::KXHotelOrderResultViewController() {
    pageName = "PageKXHotelOrderResultViewController";
}

void KXHotelOrderResultViewController::loadView() {
    auto screen = MainScreen::bounds();
    // viewDidLoad takes the table's size from this view: a 320 by 480 screen gives 320 by 416.
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXHotelOrderResultViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("hotel_order_result"));
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    tableView->setTableHeaderView(makeHeader(view()->bounds().width()));
    tableView->setDataSource(weakSelf<KXHotelOrderResultViewController>());
    tableView->setDelegate(weakSelf<KXHotelOrderResultViewController>());
    tableView->testId = "hotel-result.table";
    view()->addSubview(tableView);
}

// Stacks the parts downwards from the picture's height: a picture 60 high puts the title at 38 +
// 60 + 30 = 128 and the note at 155. The bottom line stays at 219, so picture and note together
// have 124 points before the note reaches it.
std::shared_ptr<ui::View> KXHotelOrderResultViewController::makeHeader(double w) {
    auto header = ui::View::create(gfx::Rect{0, 0, w, 220});
    auto picture = gfx::imageNamed("ico_successpage");
    auto icon = ui::ImageView::create(picture);
    gfx::Size size = picture.size();
    icon->setFrame({(w - size.width) / 2, 38, size.width, size.height});
    header->addSubview(icon);
    double y = 38 + size.height + 30;
    auto title = ui::Label::create(gfx::Rect{0, y, w, 22});
    title->setFont(gfx::Font::system(18));
    title->setTextColor(gfx::Color::whiteLevel(0.2));
    title->setBackgroundColor(std::nullopt);
    title->setTextAlignment(gfx::TextAlignment::Center);
    title->setText("您的订单已经成功提交！");
    header->addSubview(title);
    auto note = ui::Label::create(gfx::Rect{0, y + 22 + 5, w, 16});
    note->setFont(gfx::Font::system(12));
    note->setTextColor(gfx::Color::whiteLevel(0.4));
    note->setBackgroundColor(std::nullopt);
    note->setTextAlignment(gfx::TextAlignment::Center);
    note->setNumberOfLines(0);
    note->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    note->setText("我们将尽快处理，稍后通知您预订结果。");
    // Measured after the font, line count and text are set, since they decide the height. The
    // width stays w, not the fitted width, so the text remains centred on the page.
    gfx::Size fit = note->sizeThatFits({w, 0});
    note->setFrame({0, y + 22 + 5, w, fit.height});
    header->addSubview(note);
    auto line = ui::ImageView::create(gfx::Rect{0, 219, w, 1});
    line->setImage(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXHotelOrderResultViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath&) {
    // The cast gives null both for an empty reuse queue and for a cell of another type, and either
    // way a new cell is built.
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("searchnearID"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Subtitle, "searchnearID");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        for (auto* label : {cell->textLabel().get(), cell->detailTextLabel().get()}) {
            label->setFont(gfx::Font::system(14));
            label->setTextColor(gfx::Color::whiteLevel(0.4));
            label->setBackgroundColor(std::nullopt);
        }
        cell->setSeparatorLeftInset(0);
    }
    cell->textLabel()->setText("订单编号:" + (hotelOrder ? hotelOrder->orderCode.value_or("") : std::string()));
    cell->detailTextLabel()->setText("酒店名称:" + (hotelInfo ? hotelInfo->productName.value_or("") : std::string()));
    cell->testId = "hotel-result.order";
    return cell;
}

void KXHotelOrderResultViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Without an order the tap just clears the row's highlight.
    if (!hotelOrder) return;
    // Written into the order object itself, so other holders of hotelOrder see it too. With no
    // user the earlier buyerId stays.
    if (auto user = KXUserInfo::getUserInfo()) hotelOrder->buyerId = user->userId;
    auto detail = KXHotelOrderDetailViewController::create();
    detail->hotelOrder = hotelOrder;
    detail->navbarTheme = navbarTheme;
    if (auto nav = navigationController()) nav->pushViewController(detail, true);
}
