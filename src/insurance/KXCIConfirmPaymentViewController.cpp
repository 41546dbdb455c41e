/*
 * Builds a two-row table that sums up an order and sends the user on to the insurer's payment
 * page. Row 0 is a plain caption and row 1 is read from `order`, which has to be set, like
 * `sessionid`, before the page is shown. A tap on the footer button runs payAction, which asks for
 * a payment address and, on a usable reply, pushes the page that receives it. `asking` and the
 * button's enabled state move together, so a second tap does not start a second request.
 */
#include "insurance/KXCIConfirmPaymentViewController.h"

#include "core/Money.h"
#include "insurance/KXCIPaymentInfoCell.h"
#include "insurance/KXCIPaymentViewController.h"
#include "insurance/KXCITableViewConfirmExpandCell.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXCIConfirmPaymentViewController::KXCIConfirmPaymentViewController() {
    pageName = "PageKXCIConfirmPaymentViewController";
    setTitle("支付");
}

KXCIConfirmPaymentViewController::~KXCIConfirmPaymentViewController() {
    // The request exists only after a first tap, hence the null test. Cancelling it matters
    // because the callbacks given to sendBusy use the raw `this`.
    if (paymentRequest) paymentRequest->cancel();
}

void KXCIConfirmPaymentViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    setView(v);
}

void KXCIConfirmPaymentViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    auto v = view();
    double W = v->bounds().width();
    auto weak = weakSelf<KXCIConfirmPaymentViewController>();
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // Both identifiers must be registered with the cell type that cellForRowAtIndexPath casts to,
    // since it uses the result of the cast without a null test.
    tableView->registerCell(KXCITableViewConfirmExpandCell::kReuseIdentifier,
                            [] { return KXCITableViewConfirmExpandCell::create(); });
    tableView->registerCell(KXCIPaymentInfoCell::kReuseIdentifier, [] { return KXCIPaymentInfoCell::create(); });
    auto footer = ui::View::create(gfx::Rect{0, 0, W, 100});
    footer->setBackgroundColor(gfx::Color::whiteLevel(0.97));
    payBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    // Centred by half its width: with W = 320 the button runs from x = 75 to 245, and 50 + 35
    // leaves 15 points free at the bottom of the 100-point footer.
    payBtn->setFrame({W / 2 - 85, 50, 170, 35});
    payBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_on").stretchable(2, 2), ui::ControlStateBit::Normal);
    payBtn->setBackgroundImageForState(gfx::imageNamed("ci_btn_off").stretchable(2, 2), ui::ControlStateBit::Disabled);
    payBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    payBtn->setTitleForState(std::string("支付"), ui::ControlStateBit::Normal);
    payBtn->testId = "ci.pay";
    // The handler holds a weak pointer, because the controller owns the button and a strong one
    // would keep both alive in a cycle.
    payBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->payAction();
        },
        ui::ControlEvent::TouchUpInside);
    footer->addSubview(payBtn);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    tableView->testId = "ci.paymentTable";
    v->addSubview(tableView);
}

std::shared_ptr<ui::View> KXCIConfirmPaymentViewController::viewForHeaderInSection(ui::TableView&, int) {
    double W = view()->bounds().width();
    auto header = ui::View::create(gfx::Rect{0, 0, W, 5});
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    // The line fills the last of the header's 5 points (y = 4, height 1), so the header height and
    // this offset have to change together.
    line->setFrame({0, 4, W, 1});
    header->addSubview(line);
    return header;
}

std::shared_ptr<ui::TableViewCell> KXCIConfirmPaymentViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                           const ui::IndexPath& ip) {
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXCITableViewConfirmExpandCell>(
            table.dequeueReusableCell(KXCITableViewConfirmExpandCell::kReuseIdentifier));
        cell->nameLab->setText("订单信息");
        cell->indicator->setHidden(true);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXCIPaymentInfoCell>(
        table.dequeueReusableCell(KXCIPaymentInfoCell::kReuseIdentifier));
    // The strings stay empty for a missing order or an absent field, so the labels are still set
    // and a reused cell keeps no old text.
    std::string code, product, amount, points;
    if (order) {
        code = order->orderCode.value_or("");
        // The product is the insurance's own name.
        if (order->insuranceInfo) product = order->insuranceInfo->productTypeName.value_or("");
        amount = order->orderTotalAmount.value_or("");
        points = order->points.value_or("");
    }
    cell->orderNoLabel->setText(code);
    cell->productLabel->setText(product);
    cell->orderAmountLabel->setText(Money::leading(amount).text() + "元");
    // The points arrive as text and are turned into a number first; the cast to long matches the
    // %ld in the format.
    cell->orderPointLabel->setText(fnd::format("%ld现金券", static_cast<long>(fnd::intValue(points))));
    return cell;
}

void KXCIConfirmPaymentViewController::payAction() {
    if (asking) return;
    if (!paymentRequest) paymentRequest = KXCIGetPaymentURLRequest::create();
    // The request object is kept between taps, so a call left from before is cancelled and the
    // session, name and policy number are written again each time.
    paymentRequest->cancel();
    paymentRequest->setSessionid(sessionid);
    std::string insured, policy;
    if (order && order->insuredInfo) insured = order->insuredInfo->name.value_or("");
    if (order && order->insuranceInfo) policy = order->insuranceInfo->bizPolicyNo.value_or("");
    paymentRequest->setInsuredName(insured);
    paymentRequest->setPolicyNo(policy);
    sendBusy(
        paymentRequest, self<KXCIConfirmPaymentViewController>(),
        [this](bool busy) {
            asking = busy;
            payBtn->setEnabled(!busy);
        },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXCIGetPaymentURLResponse>();
            // A reply of another type counts as a failure too. An error supplies its domain as the
            // message, otherwise the fixed text is used, and no page is opened.
            if (error || !reply) {
                ui::AlertView::createWith("提示", error ? error->domain : "请求失败, 请稍后再试", {},
                                          std::string("确定"))
                    ->show();
                return;
            }
            auto page = KXCIPaymentViewController::create();
            page->paymentURL = reply->paymentURL.value_or("");
            page->pageFrom = pageFrom;
            if (auto nav = navigationController()) nav->pushViewController(page, true);
        });
}
