/*
 * Fetches the document types when the view loads and shows them in a table, with a checkmark on
 * the one already chosen. loadTypes() fills cardList, which feeds the row count, the cells and the
 * tap handler, so the table is reloaded when the list changes. A tap reports the row to the
 * delegate and then leaves the screen; selectedCard is read here but not changed.
 */
#include "account/membership/KXCardTypeListViewController.h"

#include "HttpKit/Member/KXCardTypeRequest.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXCardTypeListViewController::~KXCardTypeListViewController() {
    if (cardReqeust) cardReqeust->cancel();  // which takes the indicator down too
}

void KXCardTypeListViewController::loadView() {
    auto screen = MainScreen::bounds();
    double w = screen.width();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    line->setFrame({0, 0, 320, w / 320});
    tableView->setTableHeaderView(line);
    tableView->setDataSource(weakSelf<KXCardTypeListViewController>());
    tableView->setDelegate(weakSelf<KXCardTypeListViewController>());
    v->addSubview(tableView);
}

void KXCardTypeListViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle("选择证件类型");
    loadTypes();
}

void KXCardTypeListViewController::loadTypes() {
    // A request still held from an earlier call is dropped first, so that two answers do not
    // compete for cardList.
    if (cardReqeust) cardReqeust->cancel();
    cardReqeust = KXCardTypeRequest::create();
    cardReqeust->applicationType = KXCardTypeRequest::applicationTypeForListType(type);
    // The handler works through a bare this and needs the controller alive when the answer comes;
    // the destructor cancels the request it holds. On an error the toast shows the error's domain
    // text and the rows stay as they were.
    sendBusy(cardReqeust, self(), nullptr, [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
        if (error) {
            ui::Hud::showToast(error->domain);
            return;
        }
        auto reply = result.as<KXCardTypeResponse>();
        // An answer without a list counts as an empty one, and the table then shows no rows.
        cardList = reply && reply->cardList ? *reply->cardList : std::vector<KXCardType>();
        tableView->reloadData();
    });
}

std::shared_ptr<ui::TableViewCell> KXCardTypeListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("nameCellId"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "nameCellId");
        cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
        cell->textLabel()->setFont(gfx::Font::system(16));
        cell->setBackgroundColor(std::nullopt);
    }
    // The row must be below the count given by numberOfRowsInSection(), which comes from the same
    // vector.
    const auto& card = cardList[static_cast<size_t>(ip.row)];
    cell->textLabel()->setText(card.certifacateName.value_or(""));
    // Only equal codes mark a row: two rows without a code are not the same type.
    bool marked = selectedCard && card.certifacateCode && selectedCard->certifacateCode == card.certifacateCode;
    // Set in both cases: a reused cell may still carry the checkmark of the row it showed before.
    cell->setAccessoryType(marked ? ui::TableViewCellAccessoryType::Checkmark : ui::TableViewCellAccessoryType::None);
    // The last line runs the full width.
    cell->setSeparatorLeftInset(ip.row + 1 == static_cast<int>(cardList.size()) ? 0 : 16);
    return cell;
}

// The listener is told before the pop, while this screen is still on the stack. The screen closes
// even when the listener is gone or the row is out of range.
void KXCardTypeListViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row >= 0 && ip.row < static_cast<int>(cardList.size()))
        if (auto d = delegate.lock()) d->didSelectCardtype(cardList[static_cast<size_t>(ip.row)]);
    if (auto nav = navigationController()) nav->popViewController(true);
}
