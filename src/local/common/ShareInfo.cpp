/*
 * Sends one share-info request and turns its reply into either a callback with two strings or a
 * toast. The request lives in the caller's slot, so a second call cancels the first before taking
 * its place. The reply is checked in order: owner alive, response present, envelope successful,
 * both texts there.
 */
#include "local/common/ShareInfo.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "core/KXUserInfo.h"
#include "kit/loading/BusyRequest.h"
#include "platform/ui/Hud.h"

namespace local {

void askShareInfo(std::shared_ptr<O2OShareInfoRequest>& request, const std::shared_ptr<const void>& owner,
                  const std::string& merchantId, const std::string& price,
                  std::function<void(const std::string& msg, const std::string& url)> shared) {
    if (request) request->cancel();
    request = O2OShareInfoRequest::create();
    prepareEnvelope(*request, O2OShareInfoRequest::url());
    auto user = KXUserInfo::getUserInfo();
    // A missing user or user id goes out as an empty string.
    request->uId = user && user->userId ? *user->userId : std::string();
    request->type = "5";
    request->merchantId = merchantId;
    request->price = price;
    // The reply handler watches the owner weakly, so its own capture does not prolong the owner's
    // life.
    std::weak_ptr<const void> alive = owner;
    sendBusy(request, owner, nullptr,
             [alive, shared = std::move(shared)](const RequestResult& r, const std::optional<fnd::Error>&) {
                 if (alive.expired()) return;
                 if (!r.response) {
                     ui::Hud::showToast("无法连接服务器");
                     return;
                 }
                 const auto& reply = r.response->jsonDic;
                 if (!envelopeSucceeded(reply)) {
                     ui::Hud::showToast(envelopeMessage(reply).value_or("获取分享信息失败"));
                     return;
                 }
                 const fnd::Value* data = objectAt(reply, "data");
                 const auto msg = data ? textOf(*data, "msg") : std::nullopt;
                 const auto url = data ? textOf(*data, "url") : std::nullopt;
                 // Both texts must be present and non-empty before the caller hears of them.
                 if (msg && !msg->empty() && url && !url->empty()) shared(*msg, *url);
             });
}

}  // namespace local
