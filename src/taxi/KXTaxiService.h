#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Taxi/KXTaxiAddOrderRequest.h"
#include "HttpKit/Taxi/KXTaxiCallCarAgainReq.h"
#include "HttpKit/Taxi/KXTaxiCancelOrderReq.h"
#include "HttpKit/Taxi/KXTaxiGetDidiOrderInfoReq.h"
#include "HttpKit/Taxi/KXTaxiGetOrderInfoRequest.h"
#include "platform/foundation/Object.h"

// The one gateway between the taxi screens and the server for an order's life after hailing: each
// reply becomes one model or one error text. It keeps the newest request of each kind and cancels
// them all when it goes, so a late reply never reaches a screen that left.
class KXTaxiService : public fnd::Object {
public:
    FND_CREATE(KXTaxiService)
    ~KXTaxiService() override;

    // The error text is the server's message or the transport's text; it is empty for a status 0
    // reply, which is no failure (the order or view then comes with it when there is one).
    template <class Model>
    using Callback = std::function<void(const std::optional<std::string>& error, std::shared_ptr<Model> model)>;

    std::shared_ptr<KXTaxiAddOrderRequest> addRequest;
    std::shared_ptr<KXTaxiCancelOrderReq> cancelReq;
    std::shared_ptr<KXTaxiCallCarAgainReq> againReq;
    std::shared_ptr<KXTaxiGetDidiOrderInfoReq> infoReq;
    std::shared_ptr<KXTaxiGetOrderInfoRequest> orderInfoReq;
    // The loading indicator stands over every exchange but call-again, from sending until it ends
    // however it ends (reply, failure, a centrally handled reply, cancellation).
    bool showsLoading = false;

    // A new add-order leaves the previous one running: both may call back.
    void addOrder(const std::shared_ptr<KXTaxiAddOrderParam>& param, Callback<KXTaxiOrder> callback);
    void getOrderInfoRealTime(const std::string& didiOrderId, Callback<KXTaxiOrderView> callback);
    void cancelOrder(const std::string& orderCode, bool isForce, Callback<KXTaxiCancelResult> callback);
    void callCarAgain(const std::string& didiOrderId,
                      std::function<void(const std::optional<std::string>& error)> callback = nullptr);
    void getOrderInfo(const std::string& orderId, const std::string& orderCode, const std::string& userId,
                      bool enterprise, Callback<KXTaxiOrder> callback);

    void cancelAll();

private:
    void send(const std::shared_ptr<RWBaseRequest>& request, bool loading, RWBaseRequest::ResultBlock block);
};

// Gives a screen its own taxi service, made on first use and gone with the screen.
class TaxiServiceOwner {
public:
    KXTaxiService& taxiService() {
        if (!taxiService_) taxiService_ = KXTaxiService::create();
        return *taxiService_;
    }
    bool hasTaxiService() const { return taxiService_ != nullptr; }

private:
    std::shared_ptr<KXTaxiService> taxiService_;
};
