#include "mall/order/KXExpressSelectViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

KXExpressSelectViewController::~KXExpressSelectViewController() {
    if (request_) request_->cancel();
}

void KXExpressSelectViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->setDataSource(weakSelf<KXExpressSelectViewController>());
    tableView->setDelegate(weakSelf<KXExpressSelectViewController>());
    v->addSubview(tableView);
}

void KXExpressSelectViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("物流选择");
    if (!showAllExpress) return;
    request_ = KXDeliverCompanyListRequest::create();
    sendBusy(
        request_, self(), [this](bool busy) { loading_ = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXDeliverCompanyResponse>();
            expressList.clear();
            if (reply && reply->companyList)
                for (const auto& c : *reply->companyList) {
                    auto e = KXExpressInfo::create();
                    e->expressId = c->deliveryCode;
                    e->expressName = c->deliveryName;
                    expressList.push_back(e);
                }
            tableView->reloadData();
        });
}

std::shared_ptr<ui::TableViewCell> KXExpressSelectViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCell("express");
    if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "express");
    const auto& e = expressList[static_cast<size_t>(ip.row)];
    cell->textLabel()->setText(e->expressName.value_or(""));
    cell->textLabel()->setFont(gfx::Font::system(15));
    return cell;
}

void KXExpressSelectViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < 0 || ip.row >= static_cast<int>(expressList.size())) return;
    auto e = expressList[static_cast<size_t>(ip.row)];
    if (!e->is_support) {
        ui::AlertView::createWith("", "该物流不支持当前配送区域", {}, "确定")->show();
        return;
    }
    if (auto d = delegate.lock()) d->didSelectExperss(e);
    if (auto nav = navigationController()) nav->popViewController(true);
}
