#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Hotel/KXHotelInvoiceModel.h"
#include "HttpKit/Hotel/KXHotelOrderBase.h"
#include "HttpKit/Traveller/KXPassengers.h"
#include "core/Money.h"
#include "core/RWBaseRequest.h"

// The orders a booking placed (usually one).
class KXHotelOrderResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelOrderResponse)
    std::vector<std::shared_ptr<KXHotelOrderBase>> orders;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Places one hotel booking: from the booking form, or with the card fields from the guarantee page.
class KXHotelOrderRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelOrderRequest)
    KXHotelOrderRequest();

    std::optional<std::string> price;  // one room for the stay
    int64_t quantity = 0;
    std::optional<std::string> startTimeSpan, endTimeSpan, latestArrivalTime;
    std::optional<std::string> contactName, contactPhone, contactEmail, productSKUCode;
    std::vector<std::shared_ptr<KXPassengers>> guestPOList;
    std::optional<std::string> remark, isEnterprise;
    std::shared_ptr<KXHotelInvoiceModel> invoiceModel;
    bool isNeedInvoice = false;
    std::optional<std::string> creditCardType, creditCardNumber, creditCardSeriesCode, creditCardEffectiveDate,
        creditCardHolderName, creditCardHolderIDCardNumber, creditCardHolderMobile;
    std::optional<std::string> discountAmount, discountDescription;
    // Worked out when the fields are built: rooms times the price, plus the invoice's delivery fee.
    // A form that showed the member a total sets `shownTotal`, and that exact amount goes out.
    Money itemTotalAmount, orderTotalAmount;
    std::optional<Money> shownTotal;

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
