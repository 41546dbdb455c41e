/*
 * Runs a form with three rows that collects express company, waybill number and freight, and
 * submits them for the first line of a case. viewDidLoad requests the company list; the picker
 * offers its names and selectComplete turns the picked index back into a company. A scan or the
 * keyboard fills the waybill field. commitAction checks the inputs, sends them and leaves the
 * outcome to updateWithCommitResponse, which leaves the screen on success or shows a message.
 */
#include "mall/aftersale/KXAfterSaleLogisticsViewController.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/aftersale/KXCodeCheckViewController.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr const char* kLogisticsPage = "PageKXAfterSaleLogisticsViewController";
const gfx::Color kParcelCaption = gfx::Color::fromHex("888888");

// The message goes into the alert's title and the body stays empty. It returns void, which lets
// commitAction return it directly in its checks.
void tellParcel(const std::string& title) { ui::AlertView::createWith(title, "", {}, "确定")->show(); }
}  // namespace

// The reply handlers use a bare this, so requests still held are cancelled as the screen goes. The
// checks are needed because addReqeust and picker are created only on first use.
KXAfterSaleLogisticsViewController::~KXAfterSaleLogisticsViewController() {
    if (companyListRequest) companyListRequest->cancel();
    if (addReqeust) addReqeust->cancel();
    if (picker) picker->dismissWithAnimation(false);
}

void KXAfterSaleLogisticsViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::fromHex("f5f5f5"));
    setView(v);

    tableView = ui::TableView::create(gfx::Rect{0, 0, v->bounds().width(), v->bounds().height() - 44},
                                      ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setBackgroundView(nullptr);
    // The screen owns the table, so handing itself over weakly avoids a cycle that would keep both
    // alive.
    tableView->setDataSource(weakSelf<KXAfterSaleLogisticsViewController>());
    tableView->setDelegate(weakSelf<KXAfterSaleLogisticsViewController>());
    auto footer = ui::View::create(gfx::Rect{0, 0, v->bounds().width(), 50});
    footer->setBackgroundColor(gfx::Color::clear());
    auto note = ui::Label::create(gfx::Rect{20, 10, screen.width() - 40, 50});
    note->setFont(gfx::Font::system(14));
    note->setTextColor(kParcelCaption);
    // Zero lifts the limit on the number of lines, so the long notice can wrap.
    note->setNumberOfLines(0);
    note->setText("请及时登记商品寄回的快递公司和快递单号, 如7天内未登记, 售后将自动失效");
    footer->addSubview(note);
    tableView->setTableFooterView(footer);
    v->addSubview(tableView);

    // The fields live with their cells, made once, so a reload keeps what was typed.
    auto me = weakSelf<KXAfterSaleLogisticsViewController>();
    companyCell_ = ui::TableViewCell::create(ui::TableViewCellStyle::Value1, "company");
    companyCell_->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    companyCell_->textLabel()->setText("快递公司:");
    companyCell_->textLabel()->setTextColor(kParcelCaption);

    codeCell_ = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "code");
    codeCell_->selectionStyle = ui::TableViewCellSelectionStyle::None;
    codeCell_->textLabel()->setText("快递单号:");
    codeCell_->textLabel()->setTextColor(kParcelCaption);
    // In a view 320 wide the field is 162 wide and spans 90 to 252. That leaves 68 at the right,
    // enough for the scan button's 48 and a gap of 20 once the cell has the same width.
    codeField = ui::TextField::create(gfx::Rect{90, 0, v->bounds().width() - 158, 54});
    codeField->textAlignment = gfx::TextAlignment::Right;
    codeField->delegate = me;
    codeField->testId = "waybill-field";
    codeCell_->contentView()->addSubview(codeField);
    auto scan = ui::Button::createWithType(ui::ButtonType::Custom);
    // At the cell's own right edge: its margin follows the cell as the table widens it.
    scan->setFrame({codeCell_->contentView()->bounds().width() - 48, 7, 48, 30});
    scan->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin;
    scan->setImageForState(kitImage("scanner_bar_icon"), ui::ControlStateBit::Normal);
    scan->testId = "waybill-scan";
    // The screen owns codeCell_, which holds this button through its content view. A strong
    // capture would close that ring and keep the screen from being destroyed.
    scan->addAction(ui::ControlEvent::TouchUpInside, [me](ui::Control&) {
        if (auto self = me.lock()) self->scannerQRCode();
    });
    codeCell_->contentView()->addSubview(scan);

    feeCell_ = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "fee");
    feeCell_->selectionStyle = ui::TableViewCellSelectionStyle::None;
    feeCell_->textLabel()->setText("运费:");
    feeCell_->textLabel()->setTextColor(kParcelCaption);
    // Has no button beside it, so it runs wider than the waybill field: 210 in a view 320 wide,
    // ending 20 short of the right edge.
    feeField = ui::TextField::create(gfx::Rect{90, 0, v->bounds().width() - 110, 54});
    feeField->textAlignment = gfx::TextAlignment::Right;
    feeField->keyboardType = ui::KeyboardType::DecimalPad;
    feeField->delegate = me;
    feeField->testId = "freight-field";
    feeCell_->contentView()->addSubview(feeField);
}

void KXAfterSaleLogisticsViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kLogisticsPage;
    setTitle("快递登记");
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 50, 44});
    button->setTitleForState("提交", ui::ControlStateBit::Normal);
    button->setTitleColorForState(gfx::Color::whiteLevel(0.63), ui::ControlStateBit::Normal);
    button->setFont(gfx::Font::system(14));
    button->testId = "logistics-submit";
    auto me = weakSelf<KXAfterSaleLogisticsViewController>();
    button->addAction(ui::ControlEvent::TouchUpInside, [me](ui::Control&) {
        if (auto self = me.lock()) self->commitAction();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(button));
    // Fetched as soon as the view is loaded, since the picker shows just what companyList holds at
    // the moment it opens.
    loadCompanys();
}

// Keeps one request object for reuse and tracks its progress in companiesLoading, apart from the
// isLoading flag that guards submission. Only a reply with status 200 replaces companyList;
// otherwise the current list stays and an alert appears.
void KXAfterSaleLogisticsViewController::loadCompanys() {
    if (!companyListRequest) companyListRequest = KXDeliverCompanyListRequest::create();
    sendBusy(
        companyListRequest, self(), [this](bool busy) { companiesLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            // A result that is not a company response gives null here and ends in the alert with
            // an empty message.
            auto reply = result.as<KXDeliverCompanyResponse>();
            if (reply && reply->status == 200) {
                // A successful reply without a list counts as an empty one, so later loops need no
                // extra check.
                companyList = reply->companyList.value_or(std::vector<std::shared_ptr<KXDeliverCompany>>{});
                return;
            }
            ui::AlertView::createWith("提示", reply ? reply->rspDesc.value_or("") : "", {}, "确定")->show();
        });
}

// Hands out the three member cells instead of taking reusable ones from the table. Only the
// company name is refreshed here; the two text fields keep their own contents.
std::shared_ptr<ui::TableViewCell> KXAfterSaleLogisticsViewController::cellForRowAtIndexPath(ui::TableView&,
                                                                                             const ui::IndexPath& ip) {
    if (ip.row == 0) {
        companyCell_->detailTextLabel()->setText(selectCompany ? selectCompany->deliveryName.value_or("") : "");
        return companyCell_;
    }
    return ip.row == 1 ? codeCell_ : feeCell_;
}

void KXAfterSaleLogisticsViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    // Runs before the row check, so a tap on any row closes the keyboard, not just one that opens
    // the picker.
    view()->endEditing(true);
    if (ip.row != 0) return;
    // The picker is made on the first tap and kept; its names are set again at each opening, so a
    // list that arrived in between is picked up.
    if (!picker) {
        picker = KXPickerToolView::create();
        picker->setTitle("选择快递公司");
        picker->delegate = weakSelf<KXAfterSaleLogisticsViewController>();
    }
    std::vector<std::string> names;
    // The names keep the order of companyList, and a company without a name still adds an empty
    // entry. Skipping it would shift the indexes that selectComplete maps back.
    for (auto& c : companyList) names.push_back(c->deliveryName.value_or(""));
    picker->setDataSouce(names);
    // Finds the earlier choice by pointer, so it is preselected only while that very object is in
    // companyList.
    if (selectCompany)
        for (size_t i = 0; i < companyList.size(); ++i)
            if (companyList[i] == selectCompany) picker->setCurrentIndex(static_cast<int>(i));
    picker->showWithAnimation(true);
}

void KXAfterSaleLogisticsViewController::selectComplete(KXPickerToolView& sheet) {
    // An index below zero or past the end, as with an empty list, leaves the earlier choice in
    // place. With three companies, 0 to 2 are accepted.
    if (sheet.currentIndex >= 0 && static_cast<size_t>(sheet.currentIndex) < companyList.size())
        selectCompany = companyList[static_cast<size_t>(sheet.currentIndex)];
    // Makes the table ask for the company row again, where the chosen name is written.
    tableView->reloadData();
}

void KXAfterSaleLogisticsViewController::scannerQRCode() {
    auto scanner = KXCodeCheckViewController::create();
    if (auto nav = navigationController()) nav->pushViewController(scanner, true);
    // The scanner holds this screen while it lives.
    auto me = self<KXAfterSaleLogisticsViewController>();
    // The scanned code replaces whatever the field held, and commitAction later reads it like
    // typed text.
    scanner->setDidGetCode([me](const std::string& code) { me->codeField->setText(code); });
}

void KXAfterSaleLogisticsViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// Checks waybill, company and freight in that order and stops at the first one missing, so the
// member sees one message at a time. The request is touched only after all three pass.
void KXAfterSaleLogisticsViewController::commitAction() {
    // Ignores further taps while a submission is running; the busy handler passed to sendBusy
    // below sets and clears the flag.
    if (isLoading) return;
    view()->endEditing(true);
    if (codeField->text().empty()) return tellParcel("请输入快递单号");
    if (!selectCompany) return tellParcel("请选择快递公司");
    if (feeField->text().empty()) return tellParcel("请输入运费");

    if (!addReqeust) addReqeust = KXAfterSaleAddDeliveryRequest::create();
    // A fresh envelope for every submission: a retry much later would carry an expired time stamp.
    addReqeust->jsonDictionary.reset();
    auto line = saleInfo ? saleInfo->useDetail() : nullptr;
    // Without a case or a line the id is explicitly unset, so the reused request cannot carry one
    // from an earlier attempt.
    addReqeust->returnFlowDetailId = line ? line->returnFlowDetailId : std::nullopt;
    addReqeust->deliveryName = selectCompany->deliveryName;
    addReqeust->deliveryCode = selectCompany->deliveryCode;
    addReqeust->deliveryNo = codeField->text();
    // Sent as typed: the only check made on the freight is that it is not empty.
    addReqeust->freightFee = feeField->text();
    sendBusy(
        addReqeust, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithCommitResponse(result, error);
        });
}

void KXAfterSaleLogisticsViewController::updateWithCommitResponse(const RequestResult& result,
                                                                  const std::optional<fnd::Error>& error) {
    // The callback runs before the pop, while the navigation stack still holds the screen; popping
    // may drop the last reference to it.
    if (result.response && result.response->status == 200) {
        if (callback) callback();
        if (auto nav = navigationController()) nav->popViewController(true);
        return;
    }
    // A request error takes precedence over the server's description. With neither, the alert has
    // an empty title, and the form stays open with its entries for another try.
    std::string text = error ? error->domain : (result.response ? result.response->rspDesc.value_or("") : "");
    ui::AlertView::createWith(text, "", {}, "确定")->show();
}
