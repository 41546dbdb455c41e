#include "account/KXHomeLoginV2Cell.h"

#include "HttpKit/Login/KXLoginRequest.h"
#include "HttpKit/Shell/KXGetWebLinkRequest.h"
#include "kit/MainScreen.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"

namespace {

// A reply the request layer answers itself (-1, 918) still ends the wait.
void homeCellHideOnCentral(RWBaseRequest& request) {
    request.endedSilently = [](SilentEnd, int64_t) { KXLoadHubView::dismiss(); };
}

}  // namespace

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
    if (linkRequest) linkRequest->cancel();
    if (randomRequest) randomRequest->cancel();
}

void KXHomeLoginV2Cell::btnClick() {
    if (!linkRequest) linkRequest = KXGetWebLinkRequest::create();
    linkRequest->cancel();
    linkRequest->setType(7);
    KXLoadHubView::show();
    homeCellHideOnCentral(*linkRequest);
    auto weak = weakSelf<KXHomeLoginV2Cell>();
    linkRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        auto reply = r.as<KXGetWebLinkResponse>();
        if (!reply || reply->status != 200) return;
        auto alert = ui::AlertView::createWith(kHelpTitle, reply->infoStr.value_or(""),
                                               std::weak_ptr<ui::AlertViewDelegate>(self), std::string("取消"),
                                               {"获取随机邀请码"});
        alert->show();
    });
}

void KXHomeLoginV2Cell::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == 1) getRandomInviteCode();
}

void KXHomeLoginV2Cell::getRandomInviteCode() {
    if (!randomRequest) randomRequest = KXGetRandomInviteCodeRequest::create();
    randomRequest->cancel();
    KXLoadHubView::show();
    homeCellHideOnCentral(*randomRequest);
    auto weak = weakSelf<KXHomeLoginV2Cell>();
    randomRequest->sendReuqest([weak](const RequestResult& r, const std::optional<fnd::Error>&) {
        KXLoadHubView::dismiss();
        auto self = weak.lock();
        if (!self) return;
        auto reply = r.as<KXGetRandomInviteCodeResponse>();
        if (!reply) return;
        self->textField->setText(reply->invteCode.value_or(""));
        if (auto d = self->textField->delegate.lock()) d->textFieldDidEndEditing(*self->textField);
    });
}
