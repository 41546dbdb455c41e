/*
 * Confirms a payment with the payment server and reads back what the chosen channel needs to go
 * on. The request sends order, channel, user and the two amounts as its data dictionary; the reply
 * fills the trade fields and a WeChat pay request side by side. Fields missing from the reply stay
 * absent in the former and become empty text or 0 in the latter.
 */
#include "HttpKit/Payment/KXGetPayNORequest.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

void KXGetPayNOResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Made anew before the early return, so wxPayInfo is not null even when the reply has no data
    // dictionary.
    wxPayInfo = std::make_shared<sdk::PayReq>();
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data) return;
    tradeItemCode = httpkit::textAt(*data, "tradeItemCode");
    ylPrepayNo = httpkit::textAt(*data, "prepayNo");
    cashAmount = httpkit::textAt(*data, "cashAmount");
    notifyUrl = httpkit::textAt(*data, "notifyUrl");
    auto& wx = *wxPayInfo;
    wx.partnerId = httpkit::textAt(*data, "partnerId").value_or("");
    wx.prepayId = httpkit::textAt(*data, "prepayId").value_or("");
    wx.nonceStr = httpkit::textAt(*data, "nonceString").value_or("");
    wx.package = httpkit::textAt(*data, "packageValue").value_or("");
    wx.sign = httpkit::textAt(*data, "sign").value_or("");
    auto stamp = httpkit::textAt(*data, "timestamp");
    // The stamp arrives as text and is narrowed to the 32 bits the field holds; a missing one
    // gives 0.
    wx.timeStamp = stamp ? static_cast<uint32_t>(fnd::longLongValue(*stamp)) : 0;
}

KXGetPayNORequest::KXGetPayNORequest() {
    interfaceURL = httpkit::gatewayURL("pay/payConfirm.action");
    httpMethod = "POST";
}

// Types 5, 6 and 7 count as mall here, while the pay-way query's function of the same name sends
// them as flight. The two mappings can't stand in for each other.
std::string KXGetPayNORequest::businessTypeFor(int64_t cashierType) {
    switch (cashierType) {
        case 1:
        case 5:
        case 6:
        case 7:
            return kBusinessTypeMall;
        case 2:
            return kBusinessTypeFlight;
        case 3:
            return kBusinessTypeFlower;
        case 4:
            return kBusinessTypeHotel;
        case 8:
            return kBusinessTypeLocal;
        case 9:
            return kBusinessTypeTaxi;
        default:
            return {};
    }
}

std::optional<fnd::Value> KXGetPayNORequest::getDataDictionary() {
    fnd::Value data = fnd::Value::object();
    // An empty text is dropped like an absent one, so the server never gets a blank value for
    // these keys.
    auto put = [&data](const char* key, const std::optional<std::string>& value) {
        if (value && !value->empty()) data[key] = *value;
    };
    put("orderId", orderId);
    put("orderCode", orderCode);
    put("channelCode", channelCode);
    // userId is a plain string, so an empty one is turned into an absent value to fit put().
    put("userId", userId.empty() ? std::nullopt : std::optional<std::string>(userId));
    put("userName", cardNumber);
    // Exact decimal texts in the "%lf" form the payment server reads (12.5 is 12.500000).
    data["walletAmount"] = walletAmount.sixDecimals();
    // Both amounts are sent even when they are zero, unlike the texts above.
    data["orderAmount"] = orderAmount.sixDecimals();
    return data;
}

std::shared_ptr<RWBaseResponse> KXGetPayNORequest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXGetPayNOResponse>(dict);
}
