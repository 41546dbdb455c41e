/*
 * Holds the invoice side of a booking: the request that fetches the delivery methods, their
 * mapping, and the invoice the member fills in. A chosen method is attached to the invoice, which
 * then checks itself for completeness. Two helpers turn exact cent amounts into display text.
 */
#include "HttpKit/Hotel/KXHotelInvoiceModel.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

// Rounds in integers, so no floating-point error can creep in: 154150 cents give (154150 + 50) /
// 100 = 1542, and 154149 give 1541. Division truncates toward zero, so negatives are rounded by
// magnitude and -150 becomes -2.
std::string hotelWholeYuan(Money amount) {
    int64_t cents = amount.cents();
    int64_t whole = cents >= 0 ? (cents + 50) / 100 : -((-cents + 50) / 100);
    return std::to_string(whole);
}

std::string hotelYuan(Money amount) {
    return amount.cents() % 100 == 0 ? std::to_string(amount.wholeUnits()) : amount.text();
}

std::string KXHotelInvoiceMethod::shippingDisplay() const {
    return shippingMethodName.value_or("") + " ￥" + hotelWholeYuan(shippingMethodFee);
}

// Never returns null: an entry that is no dictionary yields a method without id or name, which
// completeValidate later refuses as a choice.
std::shared_ptr<KXHotelInvoiceMethod> KXHotelInvoiceMethod::initWithDataInfo(const fnd::Value& dict) {
    auto m = create();
    if (!dict.is_object()) return m;
    m->shippingMethodId = httpkit::textAt(dict, "shippingMethodId");
    m->shippingMethodName = httpkit::textAt(dict, "shippingMethodName");
    m->shippingMethodFee = Money::leading(httpkit::textAt(dict, "shippingMethodFee"));
    return m;
}

// The order of the checks decides which message the member sees first. Only the attached method's
// id counts; the invoice's own shippingMethodId is not consulted.
std::optional<std::string> KXHotelInvoiceModel::completeValidate() const {
    if (!fnd::hasLength(invoice_title)) return "请输入发票抬头";
    if (!fnd::hasLength(invoice_description)) return "请输入发票明细";
    if (!fnd::hasLength(invoice_address)) return "请输入收件人地址";
    if (!method || !fnd::hasLength(method->shippingMethodId)) return "请选择配送方式";
    return std::nullopt;
}

std::string KXHotelInvoiceModel::orderDetailDisplay() const {
    return invoice_title.value_or("") + " " + invoice_description.value_or("");
}

// Copies field by field, so a new field must be added here too. The method object is shared by
// both invoices: choosing another one affects only the copy, but changing the object itself would
// show in both.
std::shared_ptr<KXHotelInvoiceModel> KXHotelInvoiceModel::copy() const {
    auto c = create();
    c->invoice_title = invoice_title;
    c->invoice_person_name = invoice_person_name;
    c->invoice_phone = invoice_phone;
    c->invoice_postal_code = invoice_postal_code;
    c->invoice_address = invoice_address;
    c->invoice_address_id = invoice_address_id;
    c->invoice_description = invoice_description;
    c->shippingMethodId = shippingMethodId;
    c->method = method;
    return c;
}

void KXHotelInvoiceMethodResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Cleared before the check, so a response that is filled again keeps no old methods when
    // "data" is no list.
    shipMethods.clear();
    auto data = dict.find("data");
    if (data == dict.end() || !data->is_array()) return;
    for (const auto& e : *data) shipMethods.push_back(KXHotelInvoiceMethod::initWithDataInfo(e));
}

KXHotelInvoiceMethodRequest::KXHotelInvoiceMethodRequest() {
    interfaceURL = gatewayProxyURL(kHotelPortalBase(), "api/hotels/hotel_invoice");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXHotelInvoiceMethodRequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelInvoiceMethodResponse>(dict);
}
