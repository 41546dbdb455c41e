/*
 * Fills a plain table with credit-card issuers and reports the one tapped. viewDidLoad builds
 * bankList from the static issuer table before the table view gets its data source, so the rows
 * are ready when it asks. Row number, position in bankList and position in issuers() are the same
 * index, so reordering the static table reorders the screen. A tap passes the shared info object
 * to the delegate and then pops the controller.
 */
#include "payment/card/KXBankViewController.h"

#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

const std::vector<std::pair<const char*, const char*>>& KXBankViewController::issuers() {
    static const std::vector<std::pair<const char*, const char*>> kIssuers{
        {"中国银行-信用卡", "553"},     {"中国工商银行-信用卡", "2"},
        {"中国交通银行-信用卡", "3"},   {"中国农业银行-信用卡", "556"},
        {"中国建设银行-信用卡", "557"}, {"中国招商银行-信用卡", "11"},
        {"广东发展银行-信用卡", "559"}, {"中国光大银行-信用卡", "560"},
        {"中国民生银行-信用卡", "561"}, {"中信银行-信用卡", "562"},
        {"浦发银行-信用卡", "563"},     {"兴业银行-信用卡", "564"},
        {"上海银行-信用卡", "565"},     {"深圳发展/平安银行-信用卡", "566"},
        {"华夏银行-信用卡", "567"},     {"宁波银行-信用卡", "568"},
        {"东亚银行-信用卡", "569"},     {"北京银行-信用卡", "570"},
        {"江苏银行-信用卡", "571"},     {"运通-信用卡", "8"},
        {"JCB-信用卡", "10"},           {"万事达(Master)-信用卡", "6"},
        {"威士(VISA)-信用卡", "7"}};
    return kIssuers;
}

void KXBankViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
}

void KXBankViewController::viewDidLoad() {
    KXCustomNavItemViewController::viewDidLoad();
    setTitle(localizedString("select_bank_info"));
    loadBankData();
    tableView = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // The controller owns tableView, so the links back are weak to keep the two from holding each
    // other alive.
    tableView->setDataSource(weakSelf<KXBankViewController>());
    tableView->setDelegate(weakSelf<KXBankViewController>());
    tableView->testId = "bank.table";
    view()->addSubview(tableView);
}

// The rows keep the issuers' declared order: a member looks for the big banks first.
void KXBankViewController::loadBankData() {
    // A second call keeps the existing objects, so an info already given to a delegate stays the
    // one in the list.
    if (bankList) return;
    std::vector<std::shared_ptr<KXCreditCardInfo>> list;
    for (const auto& [name, code] : issuers()) {
        auto info = KXCreditCardInfo::create();
        info->bankName = name;
        info->bankId = code;
        list.push_back(info);
    }
    bankList = std::move(list);
}

int KXBankViewController::numberOfRowsInSection(ui::TableView&, int) {
    return bankList ? static_cast<int>(bankList->size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXBankViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& ip) {
    // The cast gives null for a cell of another class as well as for an empty reuse queue; either
    // way a new cell is made.
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("orderSummaryCellId"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Value1, "orderSummaryCellId");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
        cell->textLabel()->setFont(gfx::Font::system(16));
        cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
        cell->textLabel()->setBackgroundColor(std::nullopt);
    }
    bool inList = bankList && ip.row >= 0 && ip.row < static_cast<int>(bankList->size());
    cell->textLabel()->setText(inList ? (*bankList)[static_cast<size_t>(ip.row)]->bankName : std::string());
    // With 23 issuers, row 22 is the last and gets inset 0, the others 16. This is set on every
    // call because a reused cell may come from another position.
    cell->setSeparatorLeftInset(bankList && ip.row + 1 == static_cast<int>(bankList->size()) ? 0 : 16);
    return cell;
}

void KXBankViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Keeps the controller alive to the end of the method, since the delegate call or the pop may
    // drop the last other reference.
    auto keep = self<KXBankViewController>();
    // An expired delegate or a row outside the list skips the report, but the screen still closes.
    if (auto d = delegate.lock(); d && bankList && ip.row >= 0 && ip.row < static_cast<int>(bankList->size()))
        d->didSelectBankInfo((*bankList)[static_cast<size_t>(ip.row)]);
    if (auto nav = navigationController()) nav->popViewController(true);
}
