/*
 * Sends one order query and sorts its outcome into a toast or a parsed order for the caller. The
 * new request is stored in the caller's own slot, which is what lets the next call cancel it.
 */
#include "local/billiards/BilliardsOrderAsk.h"

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "kit/loading/BusyRequest.h"
#include "local/billiards/BilliardsTexts.h"
#include "platform/ui/Hud.h"

namespace billiards {

void askOrderInfo(std::shared_ptr<BuyDrinksRequest>& request, const std::shared_ptr<const void>& owner,
                  const std::string& merchantId, const std::string& orderId,
                  std::function<void(std::shared_ptr<GNBilliardsOrderInfo>)> got) {
    if (request) request->cancel();
    request = BuyDrinksRequest::create();
    local::prepareEnvelope(*request, BuyDrinksRequest::url());
    request->merId = merchantId;
    request->orId = orderId;
    request->uId = memberId();
    sendBusy(request, owner, nullptr, [got = std::move(got)](const RequestResult& r, const std::optional<fnd::Error>&) {
        if (!r.response) {
            ui::Hud::showToast("无法连接服务器");
            return;
        }
        const auto& reply = r.response->jsonDic;
        // A refused envelope, missing data and data that can't be parsed all end as a null info,
        // so one branch below reports them, preferring the server's message over the fixed text.
        auto data = local::envelopeSucceeded(reply) ? local::objectAt(reply, "data") : nullptr;
        auto info = data ? GNBilliardsOrderInfo::fromDictionary(*data) : nullptr;
        if (!info) {
            ui::Hud::showToast(local::envelopeMessage(reply).value_or("获取订单详情失败"));
            return;
        }
        got(std::move(info));
    });
}

}  // namespace billiards
