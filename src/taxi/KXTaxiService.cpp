/*
 * Each operation builds a new request object, fills it and hands it to send() with a block that
 * reduces the reply to one callback. Four operations get that block from taxiReplyBlock;
 * callCarAgain has no model to deliver, so it applies the same status rule in a block of its own.
 * The request members are the shared state: an operation stores its request there before sending,
 * which is how a later call or cancelAll() can reach it.
 */
#include "taxi/KXTaxiService.h"

#include "kit/loading/BusyRequest.h"

namespace {

// The reply rule every operation shares: status 200 gives the model, anything else the error text.
template <class Reply, class Model>
RWBaseRequest::ResultBlock taxiReplyBlock(std::function<std::shared_ptr<Model>(Reply&)> modelOf,
                                          KXTaxiService::Callback<Model> callback, bool zeroIsSuccess = false) {
    // Both functions are moved into the block, because the reply may arrive after the operation
    // that built the block has returned.
    return [modelOf = std::move(modelOf), callback = std::move(callback), zeroIsSuccess](
               const RequestResult& result, const std::optional<fnd::Error>& error) {
        if (!callback) return;
        auto reply = result.as<Reply>();
        // An error outweighs a reply that came with it. Status 0 passes only with zeroIsSuccess,
        // which addOrder alone sets. The model can still be null on success, since modelOf hands
        // over whatever the reply holds.
        if (!error && reply && (reply->status == 200 || (zeroIsSuccess && reply->status == 0))) {
            callback(std::nullopt, modelOf(*reply));
            return;
        }
        callback(error ? error->domain : std::string(), nullptr);
    };
}

}  // namespace

KXTaxiService::~KXTaxiService() { cancelAll(); }

// A member is empty until its operation has run once, hence the checks. Nothing is reset here, so
// the members keep their cancelled requests.
void KXTaxiService::cancelAll() {
    if (addRequest) addRequest->cancel();
    if (cancelReq) cancelReq->cancel();
    if (againReq) againReq->cancel();
    if (infoReq) infoReq->cancel();
    if (orderInfoReq) orderInfoReq->cancel();
}

void KXTaxiService::send(const std::shared_ptr<RWBaseRequest>& request, bool loading,
                         RWBaseRequest::ResultBlock block) {
    // shared_from_this() needs the service to be held by a shared_ptr, so an operation must not be
    // started from the constructor or destructor. The null argument means that no busy flag is
    // kept here.
    sendBusy(request, shared_from_this(), nullptr, std::move(block), BusyOptions{loading});
}

void KXTaxiService::addOrder(const std::shared_ptr<KXTaxiAddOrderParam>& param, Callback<KXTaxiOrder> callback) {
    addRequest = KXTaxiAddOrderRequest::create();
    addRequest->param = param;
    // A placed order may come back with status 0: that is a success, not an empty failure.
    send(addRequest, showsLoading,
         taxiReplyBlock<KXTaxiAddOrderResponse, KXTaxiOrder>([](KXTaxiAddOrderResponse& r) { return r.order; },
                                                             std::move(callback), true));
}

void KXTaxiService::getOrderInfoRealTime(const std::string& didiOrderId, Callback<KXTaxiOrderView> callback) {
    // The older query is cancelled before the member is overwritten, because the member is the
    // only handle this class keeps on it.
    if (infoReq) infoReq->cancel();
    infoReq = KXTaxiGetDidiOrderInfoReq::create();
    infoReq->didiOrderId = didiOrderId;
    send(infoReq, showsLoading,
         taxiReplyBlock<KXTaxiGetDidiOrderInfoResp, KXTaxiOrderView>(
             [](KXTaxiGetDidiOrderInfoResp& r) { return r.orderView; }, std::move(callback)));
}

void KXTaxiService::cancelOrder(const std::string& orderCode, bool isForce, Callback<KXTaxiCancelResult> callback) {
    if (cancelReq) cancelReq->cancel();
    cancelReq = KXTaxiCancelOrderReq::create();
    cancelReq->orderCode = orderCode;
    cancelReq->isForceCancel = isForce;
    send(cancelReq, showsLoading,
         taxiReplyBlock<KXTaxiCancelOrderResp, KXTaxiCancelResult>(
             [](KXTaxiCancelOrderResp& r) { return r.cancelResult; }, std::move(callback)));
}

void KXTaxiService::callCarAgain(const std::string& didiOrderId,
                                 std::function<void(const std::optional<std::string>& error)> callback) {
    if (againReq) againReq->cancel();
    againReq = KXTaxiCallCarAgainReq::create();
    againReq->didiOrderId = didiOrderId;
    send(againReq, false,
         [callback = std::move(callback)](const RequestResult& result, const std::optional<fnd::Error>& error) {
             // The callback is optional and defaults to null; the request is sent all the same.
             if (!callback) return;
             auto reply = result.as<KXTaxiCallCarAgainResp>();
             if (!error && reply && reply->status == 200)
                 callback(std::nullopt);
             else
                 callback(error ? error->domain : std::string());
         });
}

void KXTaxiService::getOrderInfo(const std::string& orderId, const std::string& orderCode, const std::string& userId,
                                 bool enterprise, Callback<KXTaxiOrder> callback) {
    if (orderInfoReq) orderInfoReq->cancel();
    orderInfoReq = KXTaxiGetOrderInfoRequest::create();
    orderInfoReq->orderId = orderId;
    orderInfoReq->orderCode = orderCode;
    orderInfoReq->userUserId = userId;
    orderInfoReq->isEnterprise = enterprise;
    send(orderInfoReq, showsLoading,
         taxiReplyBlock<KXTaxiGetOrderInfoResponse, KXTaxiOrder>(
             [](KXTaxiGetOrderInfoResponse& r) { return r.orderInfo; }, std::move(callback)));
}
