/*
 * Turns the set fields of a wallet payment order into one line of quoted pairs, and appends an RSA
 * signature to such a line. The order's text comes from description(), and signedOrderString()
 * signs the text it is given without looking at any order object. The text must therefore be final
 * before signing: a field changed afterwards needs a new description() and a new signature.
 */
#include "HttpKit/Payment/KXAlipayOrder.h"

#include <cstring>

#include "core/Constants.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Text.h"

namespace {

// Takes an unsigned char so that the shift gives an index from 0 to 15 even for bytes above 0x7F.
// For example "&" is 0x26 and becomes "%26".
std::string percentByte(unsigned char c) {
    static const char* hex = "0123456789ABCDEF";
    return std::string{'%', hex[c >> 4], hex[c & 15]};
}

// What may not stand inside a quoted value of the order string as it is.
std::string orderValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (unsigned char c : value) {
        // "%" is escaped as well, so a value that already holds the text "%22" goes out as "%2522"
        // and stays distinct from an escaped quote. Bytes from 0x80 up pass unchanged, which keeps
        // UTF-8 text whole.
        if (c == '%' || c == '"' || c == '&' || c < 0x20 || c == 0x7F)
            out += percentByte(c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

std::string signatureText(const std::string& base64) {
    static const char* reserved = "!*'();:@&=+$,/?%#[]";
    std::string out;
    for (unsigned char c : base64) {
        // strchr also finds the terminating zero of the list, so a zero byte is ruled out first.
        if (c != 0 && std::strchr(reserved, c))
            out += percentByte(c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

std::string KXAlipayOrder::description() const {
    std::string out;
    auto pair = [&out](const char* key, const std::optional<std::string>& value) {
        if (!value) return;
        if (!out.empty()) out += "&";
        out += std::string(key) + "=\"" + orderValue(*value) + "\"";
    };
    pair("partner", partner);
    pair("seller_id", seller);
    pair("out_trade_no", tradeNO);
    pair("subject", productName);
    pair("body", productDescription);
    pair("total_fee", amount);
    pair("notify_url", notifyURL);
    pair("service", service);
    pair("payment_type", paymentType);
    pair("_input_charset", inputCharset);
    pair("it_b_pay", itBPay);
    pair("show_url", showUrl);
    pair("sign_date", rsaDate);
    pair("app_id", appID);
    if (extraParams)
        for (const auto& [key, value] : *extraParams) out += "&" + orderValue(key) + "=\"" + orderValue(value) + "\"";
    return out;
}

std::optional<std::string> KXAlipayOrder::signedOrderString(const std::string& orderString,
                                                            const std::string& privateKey) {
    auto signature = fnd::crypto::rsaSha1Sign(orderString, privateKey);
    if (!signature) return std::nullopt;
    return orderString + "&sign=\"" + signatureText(fnd::crypto::base64Encode(*signature)) + "\"&sign_type=\"RSA\"";
}

std::shared_ptr<KXAlipayOrder> KXAlipayOrder::withMerchant() {
    auto order = create();
    order->partner = kAlipayPartner();
    order->seller = kAlipaySeller();
    return order;
}
