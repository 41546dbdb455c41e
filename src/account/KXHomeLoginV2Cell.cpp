/*
 * Adds a help button to the text row and lets the member fetch a random invitation code. A tap
 * runs btnClick, which asks the server for the explanation and shows it in an alert; choosing the
 * alert's second button runs getRandomInviteCode, which puts the code into the field. Both request
 * objects are made on first use and reused.
 */
#include "account/KXHomeLoginV2Cell.h"

#include "HttpKit/Login/KXGetRandomInviteCodeRequest.h"
#include "HttpKit/Shell/KXGetWebLinkRequest.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"

KXHomeLoginV2Cell::KXHomeLoginV2Cell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXLoginV2TextCell(style, std::move(reuseIdentifier)) {
    double s = MainScreen::factor();
    helpButton = ui::Button::createWithType(ui::ButtonType::Custom);
    helpButton->setBackgroundImageForState(gfx::imageNamed("login_ask"), ui::ControlStateBit::Normal);
    helpButton->setFrame({s * 245, s * 10, s * 20, s * 20});
    helpButton->testId = "invite-help";
    helpButton->addAction(ui::ControlEvent::TouchDown, [this](ui::Control&) { btnClick(); });
    contentView()->addSubview(helpButton);
}

KXHomeLoginV2Cell::~KXHomeLoginV2Cell() {
    // Stops requests still running, since their replies work on this cell.
    if (linkRequest) linkRequest->cancel();
    if (randomRequest) randomRequest->cancel();
}

void KXHomeLoginV2Cell::btnClick() {
    if (!linkRequest) linkRequest = KXGetWebLinkRequest::create();
    linkRequest->setType(7);
    sendBusy(linkRequest, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto reply = r.as<KXGetWebLinkResponse>();
        // Without a good reply there is no text to explain the code, so no alert opens.
        if (!reply || reply->status != 200) return;
        auto alert = ui::AlertView::createWith(kHelpTitle, reply->infoStr.value_or(""),
                                               std::weak_ptr<ui::AlertViewDelegate>(self<KXHomeLoginV2Cell>()),
                                               std::string("取消"), {"获取随机邀请码"});
        alert->show();
    });
}

void KXHomeLoginV2Cell::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    // Index 1 is the button that offers a random code; cancelling has another index and does
    // nothing.
    if (index == 1) getRandomInviteCode();
}

void KXHomeLoginV2Cell::getRandomInviteCode() {
    if (!randomRequest) randomRequest = KXGetRandomInviteCodeRequest::create();
    sendBusy(randomRequest, self(), nullptr, [this](const RequestResult& r, const std::optional<fnd::Error>&) {
        auto reply = r.as<KXGetRandomInviteCodeResponse>();
        if (!reply) return;
        // A reply that carries no code empties the field.
        textField->setText(reply->invteCode.value_or(""));
        // The form takes the code as if the member had typed it.
        if (auto d = textField->delegate.lock()) d->textFieldDidEndEditing(*textField);
    });
}
