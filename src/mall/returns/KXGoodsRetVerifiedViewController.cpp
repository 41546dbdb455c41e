/*
 * Lets the member pick a delivery company and type a waybill number for an approved return, then
 * sends both with the case's refund id. The choices are held in expressInfo and expressNum, from
 * which pageCell fills the rows again after a reload. applyAction checks both, sends the request
 * and, on success, tells the owner through refundCallback before leaving the page. Keyboard
 * listening runs from viewWillAppear to viewWillDisappear.
 */
#include "mall/returns/KXGoodsRetVerifiedViewController.h"

#include "kit/loading/BusyRequest.h"
#include "mall/returns/KXGoodsRetDetailCell.h"
#include "mall/returns/KXGoodsRetEntryCell.h"
#include "mall/returns/KXGoodsRetGrayCell.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

// The request's callbacks use a raw this, so an exchange still under way is cancelled as the page
// goes.
KXGoodsRetVerifiedViewController::~KXGoodsRetVerifiedViewController() {
    if (request) request->cancel();
}

// The base goes first, because tableView must exist before a cell can be registered on it.
void KXGoodsRetVerifiedViewController::loadView() {
    KXGoodsRetStatViewController::loadView();
    tableView->registerCell("entryCell", [] { return KXGoodsRetEntryCell::create("entryCell"); });
}

void KXGoodsRetVerifiedViewController::viewDidLoad() {
    KXGoodsRetStatViewController::viewDidLoad();
    boardHandler = KXKeyboardHandler::createWithDelegateView(weakSelf<KXGoodsRetVerifiedViewController>(), view());
}

void KXGoodsRetVerifiedViewController::viewWillAppear(bool animated) {
    KXGoodsRetStatViewController::viewWillAppear(animated);
    boardHandler->startListen();
}

// Pushing the company picker also comes through here, so this page does not react to the keyboard
// while another one covers it.
void KXGoodsRetVerifiedViewController::viewWillDisappear(bool animated) {
    KXGoodsRetStatViewController::viewWillDisappear(animated);
    boardHandler->stopListen();
}

// Builds the four rows peculiar to this page and leaves the others to the base. Cells are reused,
// so the rows built here set their texts again at each call.
std::shared_ptr<ui::TableViewCell> KXGoodsRetVerifiedViewController::pageCell(ui::TableView& table, Row row) {
    const auto& info = returnsInfo;
    switch (row) {
        case Row::ReturnWay:
            return infoCellWithInfo(table, "商品返回方式", "快递至卖家");
        case Row::ReturnAddress: {
            // A missing record or field leaves its place blank but keeps the label. With name A,
            // phone B and address C the text reads "收货人：A 电话：B", then a new line with "地址：C".
            const std::string text = "收货人：" + (info ? info->return_to_name.value_or("") : "") + " 电话：" +
                                     (info ? info->return_to_tel.value_or("") : "") + " \n 地址：" +
                                     (info ? info->return_to.value_or("") : "");
            return detailCellWithKey(table, "商品返回地址", text);
        }
        case Row::Express: {
            auto cell = std::dynamic_pointer_cast<KXGoodsRetGrayCell>(table.dequeueReusableCell("grayCell"));
            // The look is set in full, since a reused grey cell may still carry another row's
            // settings.
            cell->setIsGray(true);
            cell->setNessary(false);
            cell->setSelectable(true);
            cell->keyLab->setTextColor(gfx::Color::black());
            cell->keyLab->setText("退/换货物流");
            cell->valueLab->setTextColor(gfx::Color::black());
            cell->valueLab->setText(expressInfo && expressInfo->expressName ? *expressInfo->expressName
                                                                            : std::string("选择物流公司"));
            return cell;
        }
        case Row::Waybill: {
            auto cell = std::dynamic_pointer_cast<KXGoodsRetEntryCell>(entryCellWithKey(table, "快递单号"));
            // Restores the stored number, which would otherwise be lost when choosing a company
            // reloads the table.
            cell->textField->setText(expressNum.value_or(""));
            cell->textField->setPlaceholder("请输入退/换货快递单号");
            cell->textField->delegate = weakSelf<KXGoodsRetVerifiedViewController>();
            cell->textField->testId = "return-waybill";
            return cell;
        }
        default:
            return KXGoodsRetStatViewController::pageCell(table, row);
    }
}

void KXGoodsRetVerifiedViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Asks for the row by its meaning, so rows() can be reordered without touching this test.
    if (rowAt(ip.row) != Row::Express) return;
    table.deselectRowAtIndexPath(ip, true);
    auto picker = KXExpressSelectViewController::create();
    picker->delegate = weakSelf<KXGoodsRetVerifiedViewController>();
    picker->showAllExpress = true;
    if (auto nav = navigationController()) nav->pushViewController(picker, true);
}

// The reload makes the Express row show the company's name. A null choice, or one without a name,
// brings back the prompt "选择物流公司".
void KXGoodsRetVerifiedViewController::didSelectExperss(const std::shared_ptr<KXExpressInfo>& express) {
    expressInfo = express;
    tableView->reloadData();
}

// The number is stored when the field gives up editing, not at each keystroke.
void KXGoodsRetVerifiedViewController::textFieldDidEndEditing(ui::TextField& field) { expressNum = field.text(); }

// Checks the company first and the number second, so the member sees one prompt at a time. The
// request is created after both checks pass.
void KXGoodsRetVerifiedViewController::applyAction() {
    // One registration at a time: the button does nothing until the reply.
    if (isSubmitting) return;
    if (!expressInfo) {
        ui::Hud::showToast("请选择快递公司");
        return;
    }
    const std::string number = expressNum.value_or("");
    // A number made up of spaces and tabs counts as missing, and so does an empty one, because
    // find_first_not_of finds nothing in either.
    if (number.find_first_not_of(" \t") == std::string::npos) {
        ui::Hud::showToast("请输入快递单号");
        return;
    }
    request = KXOrderReturnSendedRequest::create();
    request->express_company = expressInfo->expressId;
    // Without a record the id stays unset.
    request->request_id = returnsInfo ? returnsInfo->refund_id : std::nullopt;
    request->invoice_no = number;
    sendBusy(
        request, self(), [this](bool busy) { isSubmitting = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            // Success takes all three: no error, a response, and status 200 in it. Otherwise the
            // page stays open with the company and number kept for another try.
            if (!error && result.response && result.response->status == 200) {
                ui::Hud::showToast("快递信息已提交");
                // Runs before the pop, while the page is still on the stack, and passes the new
                // status so that the owner can update its own copy of the case.
                if (refundCallback) refundCallback(returnsInfo, returnstatus::kBuyerSent);
                if (auto nav = navigationController()) nav->popViewController(true);
                return;
            }
            ui::Hud::showToast(error ? error->domain : std::string("请求失败, 请稍后再试"));
        });
}
