#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "core/RWBaseRequest.h"
#include "platform/foundation/Object.h"

// One way the hotel partner sends invoices, with its fee.
class KXHotelInvoiceMethod : public fnd::Object {
public:
    FND_CREATE(KXHotelInvoiceMethod)
    KXHotelInvoiceMethod() = default;

    std::optional<std::string> shippingMethodId, shippingMethodName;
    Money shippingMethodFee;  // exact; 0 when the reply's value is no text

    // The name, a blank, the yuan sign and the fee in whole yuan.
    std::string shippingDisplay() const;

    static std::shared_ptr<KXHotelInvoiceMethod> initWithDataInfo(const fnd::Value& dict);
};

// The invoice of a booking.
class KXHotelInvoiceModel : public fnd::Object {
public:
    FND_CREATE(KXHotelInvoiceModel)
    KXHotelInvoiceModel() = default;

    std::optional<std::string> invoice_title, invoice_person_name, invoice_phone, invoice_postal_code;
    std::optional<std::string> invoice_address, invoice_address_id, invoice_description, shippingMethodId;
    std::shared_ptr<KXHotelInvoiceMethod> method;

    // The first missing item's message; nothing when the invoice is complete.
    std::optional<std::string> completeValidate() const;
    // Title and detail joined by one blank.
    std::string orderDetailDisplay() const;
    // The chosen method's fee; 0 without one.
    Money deliveryFee() const { return method ? method->shippingMethodFee : Money(); }
    // A copy the invoice screen edits, so leaving it by back changes nothing.
    std::shared_ptr<KXHotelInvoiceModel> copy() const;
};

// The delivery methods, in reply order; empty when "data" is no list.
class KXHotelInvoiceMethodResponse : public RWBaseResponse {
public:
    FND_CREATE(KXHotelInvoiceMethodResponse)
    std::vector<std::shared_ptr<KXHotelInvoiceMethod>> shipMethods;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The hotel partner's invoice delivery methods, through the gateway proxy.
class KXHotelInvoiceMethodRequest : public RWBaseRequest {
public:
    FND_CREATE(KXHotelInvoiceMethodRequest)
    KXHotelInvoiceMethodRequest();
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// Whole yuan of an amount, halves up, as the hotel screens show totals ("￥%.0f").
std::string hotelWholeYuan(Money amount);
// An amount to be paid or held: whole yuan alone ("1542"), else with both decimals ("1541.50").
std::string hotelYuan(Money amount);
