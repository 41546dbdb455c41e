/*
 * Turns a server's reply into a share sheet. The request goes out through sendBusy, which supplies
 * the loading indicator, the busy flag and the owner's lifetime check. A reply with status 200
 * leads to the sheet, and another outcome that reaches the result block leads to an alert.
 */
#include "kit/ShareLink.h"

#include "HttpKit/Share/KXShareInfoReq.h"
#include "core/Constants.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ui/AlertView.h"

void presentShareLink(const std::string& msg, const std::string& url,
                      std::weak_ptr<sdk::ShareServiceDelegate> delegate) {
    // The content is set on the shared service key by key and has to be complete before the sheet
    // is presented; a later call writes the same keys again.
    auto& share = sdk::SocialService::shared();
    share.setShareContent("wxMessageType", "4");
    share.setShareContent("title", msg);
    share.setShareContent("wechatSessionUrl", url);
    share.setShareContent("wechatTimelineUrl", url);
    share.setShareContent("qqMessageType", "0");
    share.setShareContent("qqUrl", url);
    share.setShareContent("qzoneTitle", "锦葵坊");
    share.setShareContent("qzoneUrl", url);
    share.setShareContent("qqTitle", msg);
    share.presentShareSheet(kAnalyticsAppKey(), msg + url, "share_icon", {"qq", "wxsession", "wxtimeline", "sina"},
                            std::move(delegate));
}

void sendShareLinkRequest(const std::shared_ptr<KXShareInfoReq>& request, const std::shared_ptr<const void>& owner,
                          std::function<void(bool sharing)> setSharing,
                          std::weak_ptr<sdk::ShareServiceDelegate> delegate, bool showLoading) {
    // Both callbacks below share this flag through the pointer, because each holds its own copy of
    // what it captures.
    auto sheetOpened = std::make_shared<bool>(false);
    sendBusy(
        request, owner, [setSharing, sheetOpened](bool busy) { setSharing(busy || *sheetOpened); },
        [setSharing, sheetOpened, delegate](const RequestResult& result, const std::optional<fnd::Error>&) {
            auto reply = result.as<KXShareInfoResp>();
            // sendBusy reports the end of the exchange before it runs this block. With a live
            // delegate the caller therefore hears true, then false, then true again at this point.
            if (reply && reply->status == 200) {
                // Without a delegate nobody hears the sheet close: the share is over with the exchange.
                if (!delegate.expired()) {
                    *sheetOpened = true;
                    setSharing(true);
                }
                presentShareLink(reply->msg.value_or(""), reply->url.value_or(""), delegate);
                return;
            }
            // Both the response and its description may be absent, in which case the alert has an
            // empty message.
            std::string message =
                result.response && result.response->rspDesc ? *result.response->rspDesc : std::string();
            ui::AlertView::createWith("提示", message, {}, std::string("确定"))->show();
        },
        BusyOptions{.showLoading = showLoading});
}
