/*
 * Asks for a card number and its initial password and has the server check them before activation
 * goes on. Typed text is stored when a field ends editing, so startAction ends editing first, then
 * runs the local check and sends the request. The reply goes to finish, which on status 200 passes
 * the returned card record to the phone screen and otherwise shows an alert. This screen hides the
 * navigation bar and offers its own close button in the header.
 */
#include "account/membership/KXActivateV2ViewController.h"

#include "HttpKit/Member/KXCardActiveOneRequest.h"
#include "account/KXLoginV2TextCell.h"
#include "account/LoginV2Widgets.h"
#include "account/MembershipForm.h"
#include "account/membership/KXActivateV2ValidateViewController.h"
#include "account/membership/MemberAlert.h"
#include "account/membership/MembershipFormKit.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

KXActivateV2ViewController::~KXActivateV2ViewController() {
    if (request) request->cancel();  // which takes the indicator down too
}

void KXActivateV2ViewController::loadView() {
    auto screen = MainScreen::bounds();
    // Header sizes are drawn for width 320 and scaled: at width 640 s is 2, so 165 becomes 330 and
    // 118 becomes 236.
    double w = screen.width(), h = screen.height(), s = w / 320.0;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h - 20});
    v->setBackgroundColor(gfx::Color::whiteLevel(0.94));
    setView(v);

    tableView = LoginV2Table(v->bounds());
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;

    auto weak = weakSelf<KXActivateV2ViewController>();
    auto header = MembershipFormKit::logoHeader(w, 165 * s, 118 * s, s);
    // The header is held by the table and the table by this controller, so the action keeps a weak
    // pointer to avoid a cycle.
    header->addSubview(MembershipFormKit::closeButton("activate.close", weak, [weak] {
        if (auto self = weak.lock()) self->dismissView();
    }));
    tableView->setTableHeaderView(header);

    // The footer fills what is left below the first 290 of the view, but never less than 74, which
    // is just the button's top of 30 plus its height of 44. At height 568 it is 258; below 384 the
    // minimum applies.
    auto footer = ui::View::create(gfx::Rect{0, 0, w, std::max(74.0, (h - 20) - 290)});
    footer->addSubview(MembershipFormKit::nextButton({24, 30, w - 48, 44}, weak, [weak] {
        if (auto self = weak.lock()) self->startAction();
    }));
    tableView->setTableFooterView(footer);

    tableView->setDataSource(weakSelf<KXActivateV2ViewController>());
    tableView->setDelegate(weakSelf<KXActivateV2ViewController>());
    v->addSubview(tableView);
}

void KXActivateV2ViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Done on each appearance, not once at load, because the next screen shows the bar again and
    // the user can come back from there.
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
}

std::shared_ptr<ui::TableViewCell> KXActivateV2ViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    // Both rows share one reuse identifier, so a cell may have served the other row before. Each
    // branch therefore sets every property that differs; without the reset of secureTextEntry a
    // former password cell would mask the card number.
    auto cell = std::dynamic_pointer_cast<KXLoginV2TextCell>(table.dequeueReusableCell("phoneCell"));
    if (!cell) cell = KXLoginV2TextCell::create("phoneCell");
    auto& field = cell->textField;
    field->delegate = weakSelf<KXActivateV2ViewController>();
    if (ip.row == 0) {
        field->setPlaceholder("卡号");
        field->keyboardType = ui::KeyboardType::DecimalPad;
        field->secureTextEntry = false;
        // The tags are local to this screen: 201 is the card number here, while the phone screen
        // uses 201 for its code.
        field->tag = 201;
        field->setText(cardNum.value_or(""));
    } else {
        field->setPlaceholder("初始密码");
        field->keyboardType = ui::KeyboardType::Default;
        field->secureTextEntry = true;
        field->tag = 202;
        field->setText(passWord.value_or(""));
    }
    return cell;
}

void KXActivateV2ViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXActivateV2ViewController::textFieldDidBeginEditing(ui::TextField& field) {
    tableView->setContentOffsetAnimated({0, 50}, true);
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(true);
}

void KXActivateV2ViewController::textFieldDidEndEditing(ui::TextField& field) {
    if (auto ex = dynamic_cast<UITextFieldEx*>(&field)) ex->setIsActive(false);
    // An edited field that was left blank is stored as an empty string, which is different from
    // the unset value it starts with.
    if (field.tag == 201) cardNum = field.text();
    if (field.tag == 202) passWord = field.text();
}

void KXActivateV2ViewController::dismissView() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KXActivateV2ViewController::startAction() {
    // Must come before the check, so that text in the field still being edited is already in
    // cardNum or passWord.
    view()->endEditing(true);
    if (isLoading) return;
    // The check returns a message only when something is wrong, and then no request is made. It
    // takes the optionals as they are, so it has to deal with fields that were never edited.
    if (auto message = AccountFormChecks::activationCard(cardNum, passWord)) {
        MemberAlert::show(*message);
        return;
    }
    // The old request is cancelled before its pointer is replaced, since afterwards the destructor
    // could no longer reach it.
    if (request) request->cancel();
    request = KXCardActiveOneRequest::create();
    request->memberCardNumber = cardNum;
    request->memberCardPassword = passWord;
    sendBusy(
        request, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>&) {
            // The error is not looked at; a result of another type becomes a null reply, which
            // finish treats as a failure.
            finish(result.as<KXCardActiveOneResponse>());
        });
}

void KXActivateV2ViewController::finish(const std::shared_ptr<KXCardActiveOneResponse>& reply) {
    isLoading = false;
    if (reply && reply->status == 200) {
        auto next = KXActivateV2ValidateViewController::create();
        // The record is set before the push, since the phone screen needs its card number for both
        // requests.
        next->activateInfo = reply->info;
        if (auto nav = navigationController()) nav->pushViewController(next, true);
        return;
    }
    MemberAlert::show(reply ? reply->suggestMsg.value_or("") : std::string());
}
