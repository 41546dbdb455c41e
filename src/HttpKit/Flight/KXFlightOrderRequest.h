#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flight/KXFlightDetailInfo.h"
#include "HttpKit/Flight/KXFlightOrder.h"
#include "HttpKit/Traveller/KXPassengers.h"
#include "core/Money.h"
#include "core/RWBaseRequest.h"

// The order just placed: the first order of "data".
class KXFlightOrderResponse : public RWBaseResponse {
    FND_CREATE(KXFlightOrderResponse)
public:
    std::shared_ptr<KXFlightOrder> filghtOrder;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Places a ticket order for one cabin and saved travellers. Without a contact phone, a traveller or
// the cabin's SKU it carries the bare envelope, which the server refuses.
class KXFlightOrderRequest : public RWBaseRequest {
    FND_CREATE(KXFlightOrderRequest)
public:
    KXFlightOrderRequest();
    std::optional<std::string> user_id, userAddressId, contactName, contactPhone;
    std::vector<std::shared_ptr<KXPassengers>> guestItems;
    std::shared_ptr<KXFlightSKU> cabin;
    std::shared_ptr<KXFlightDetailInfo> flight;
    Money itemTotalAmount, orderTbAmount, deliveryFee, discountAmount;
    std::optional<std::string> discountDescription;
    int64_t isNeedInvoice = 0;
    std::optional<std::string> invoiceType, invoiceTitle, contactEmail;
    bool isNeenJourney = false;
    std::optional<std::string> creditCardType, creditCardNumber, creditCardSeriesCode, creditCardEffectiveDate;
    std::optional<std::string> creditCardHolderName, creditCardHolderIDCardType, creditCardHolderIDCardNumber;
    std::optional<std::string> creditCardHolderMobile, isEnterprise, remark;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
