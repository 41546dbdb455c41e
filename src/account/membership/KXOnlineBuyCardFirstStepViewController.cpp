#include "account/membership/KXOnlineBuyCardFirstStepViewController.h"

#include "HttpKit/Member/KXBuyCardRequests.h"
#include "account/KXMembershipForm.h"
#include "account/membership/KXMemberAlert.h"
#include "account/membership/KXMemberCodeCell.h"
#include "account/membership/KXOnlineBuyCarSecondStepViewController.h"
#include "core/StringValidation.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "shell/KXScreen.h"
#include "shell/loading/KXLoadHubView.h"

KXOnlineBuyCardFirstStepViewController::~KXOnlineBuyCardFirstStepViewController() {
    if (sendCheckRequest) sendCheckRequest->cancel();
    if (buyCardFirstStepReq) buyCardFirstStepReq->cancel();
    if (sending_) KXLoadHubView::dismiss();
}

void KXOnlineBuyCardFirstStepViewController::loadView() {
    auto screen = KXScreen::bounds();
    double w = screen.width(), h = screen.height(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.94));
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->rowHeight = 60;
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();
    auto target = std::weak_ptr<void>(weak.lock());

    auto header = ui::View::create(gfx::Rect{0, 0, w, 165 * s});
    auto logo = ui::ImageView::create(gfx::imageNamed("login_logo"));
    logo->setFrame({0, 0, 102 * s, 36 * s});
    logo->setCenter({w / 2, 118 * s});
    header->addSubview(logo);
    auto close = ui::Button::create(gfx::Rect{10, 10, 44, 44});
    close->testId = "buyCard.close";
    close->setImageForState(gfx::imageNamed("icon_close"), ui::ControlStateBit::Normal);
    close->addTarget(target, [weak](ui::Control&) { if (auto self = weak.lock()) self->dismissView(); },
                     ui::ControlEvent::TouchUpInside);
    header->addSubview(close);
    tableView->setTableHeaderView(header);

    auto footer = ui::View::create(gfx::Rect{0, 0, w, std::max(74.0, h - 120 - 165 * s)});
    auto next = ui::Button::create(gfx::Rect{24, 30, w - 48, 44});
    next->setTitleForState(std::string("下一步"), ui::ControlStateBit::Normal);
    next->setBackgroundImageForState(gfx::imageNamed("btn_login_new"), ui::ControlStateBit::Normal);
    next->setBackgroundImageForState(gfx::imageNamed("btn_login_new_disable").stretchable(3, 5),
                                     ui::ControlStateBit::Disabled);
    next->addTarget(target, [weak](ui::Control&) { if (auto self = weak.lock()) self->startAction(); },
                    ui::ControlEvent::TouchUpInside);
    footer->addSubview(next);
    tableView->setTableFooterView(footer);
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    v->addSubview(tableView);
}

void KXOnlineBuyCardFirstStepViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

std::shared_ptr<ui::TableViewCell> KXOnlineBuyCardFirstStepViewController::cellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& ip) {
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();
    if (ip.row == 0) {
        auto cell = std::dynamic_pointer_cast<KXMemberCodeCell>(table.dequeueReusableCell("codeCell"));
        if (!cell) {
            cell = KXMemberCodeCell::create("codeCell");
            cell->codeBtn()->setTitleForState(std::string("验证"), ui::ControlStateBit::Normal);
            cell->codeBtn()->addTarget(std::weak_ptr<void>(weak.lock()),
                                       [weak](ui::Control&) { if (auto self = weak.lock()) self->validateAction(); },
                                       ui::ControlEvent::TouchUpInside);
        }
        auto& field = cell->textField();
        field->delegate = weak;
        field->setPlaceholder("请输入手机号码");
        field->keyboardType = ui::KeyboardType::NumberPad;
        field->tag = 200;
        field->setText(mobilePhone);
        return cell;
    }
    // The invitation row is a plain text row until the sign-in family's invitation row lands.
    const char* id = ip.row == 1 ? "phoneCell" : "KXHomeLoginV2Cell";
    auto cell = std::dynamic_pointer_cast<KXMemberTextCell>(table.dequeueReusableCell(id));
    if (!cell) cell = KXMemberTextCell::create(id);
    auto& field = cell->textField();
    field->delegate = weak;
    field->keyboardType = ui::KeyboardType::NumberPad;
    if (ip.row == 1) {
        field->setPlaceholder("请输入验证码");
        field->tag = 201;
        field->setText(validateCode);
    } else {
        field->setPlaceholder("请输入邀请码");
        field->tag = 202;
        field->setText(inviteCode);
        if (!field->hasActions(ui::ControlEvent::EditingChanged))
            field->addAction(ui::ControlEvent::EditingChanged, [weak](ui::Control& c) {
                if (auto self = weak.lock()) self->inviteCode = static_cast<ui::TextField&>(c).text();
            });
    }
    return cell;
}

void KXOnlineBuyCardFirstStepViewController::scrollViewWillBeginDragging(ui::ScrollView&) {
    view()->endEditing(true);
}

void KXOnlineBuyCardFirstStepViewController::textFieldDidBeginEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
    if (KXScreen::bounds().height() <= 568 && (field.tag == 201 || field.tag == 202))
        tableView->setContentOffsetAnimated({0, field.tag == 202 ? 130.0 : 100.0}, true);
}

void KXOnlineBuyCardFirstStepViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    if (field.tag == 200) mobilePhone = field.text();
    if (field.tag == 201) validateCode = field.text();
    if (field.tag == 202) inviteCode = field.text();
}

void KXOnlineBuyCardFirstStepViewController::dismissView() {
    if (auto nav = navigationController()) nav->dismissViewController(true);
}

void KXOnlineBuyCardFirstStepViewController::startTimming() {
    if (auto cell = std::dynamic_pointer_cast<KXMemberCodeCell>(
            tableView->cellForRowAtIndexPath(ui::IndexPath::make(0, 0))))
        cell->startTiming();
}

void KXOnlineBuyCardFirstStepViewController::validateAction() {
    view()->endEditing(true);
    if (isLoading) return;
    if (!checkPhoneNumberValid(mobilePhone)) {
        KXMemberAlert::show("请输入正确的手机号码");
        return;
    }
    if (sendCheckRequest) sendCheckRequest->cancel();
    sendCheckRequest = KXSendCheckRequest::create();
    sendCheckRequest->phone_mob = mobilePhone;
    KXLoadHubView::show();
    sending_ = true;
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();
    sendCheckRequest->centrallyHandled = [weak](int64_t) {
        if (auto self = weak.lock()) self->sending_ = false;
    };
    sendCheckRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        self->sending_ = false;
        if (auto reply = result.as<KXSendCheckResponse>()) {
            if (reply->status == 200)
                self->startTimming();
            else
                KXMemberAlert::show(error ? error->domain : reply->rspDesc.value_or(""));
        } else {
            ui::Hud::showToast(KXMemberAlert::kNetworkMessage);
        }
    });
}

void KXOnlineBuyCardFirstStepViewController::startAction() {
    view()->endEditing(true);
    if (isLoading) return;
    if (auto message = KXAccountFormChecks::purchasePhoneStep(mobilePhone, validateCode, inviteCode)) {
        KXMemberAlert::show(*message);
        return;
    }
    if (!buyCardFirstStepReq) buyCardFirstStepReq = KXBuyCardFirstRequest::create();
    buyCardFirstStepReq->phone = mobilePhone;
    buyCardFirstStepReq->phone_code = validateCode;
    buyCardFirstStepReq->invitationCode = inviteCode;
    isLoading = true;
    auto weak = weakSelf<KXOnlineBuyCardFirstStepViewController>();
    buyCardFirstStepReq->centrallyHandled = [weak](int64_t) {
        if (auto self = weak.lock()) self->isLoading = false;
    };
    buyCardFirstStepReq->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        self->isLoading = false;
        auto reply = result.as<KXBuyCardFirstStepResponse>();
        if (reply && reply->status == 200) {
            auto next = KXOnlineBuyCarSecondStepViewController::create();
            next->cellphoneNum = self->mobilePhone;
            next->authCode = self->validateCode;
            next->inviteCode = self->inviteCode;
            if (auto nav = self->navigationController()) nav->pushViewController(next, true);
            return;
        }
        KXMemberAlert::show(error ? error->domain : std::string());
    });
}
