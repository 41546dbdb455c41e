#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"

// The order description a paying feature hands to the cashier, and the one
// place the wallet payment service's order string is made.
class KXAlipayOrder : public fnd::Object {
public:
    FND_CREATE(KXAlipayOrder)
    // Each field is absent until set; an absent field leaves its pair out of the order string.
    std::optional<std::string> partner, seller, tradeNO, productName, productDescription, amount, notifyURL, service,
        paymentType, inputCharset, itBPay, showUrl, rsaDate, appID;
    // Further pairs after the fixed ones, in their own order; never made by this app.
    std::optional<std::vector<std::pair<std::string, std::string>>> extraParams;

    // The order string: key="value" pairs joined by "&", in the fixed order. A value's
    // "%", double quote, "&" and control characters are percent-escaped, so no value can
    // end its quotes and add or change a pair.
    std::string description() const;

    // The order string followed by &sign="..."&sign_type="RSA": RSA-SHA1 over its UTF-8
    // bytes with the merchant's PKCS #8 key, Base64, then every character of
    // !*'();:@&=+$,/?%#[] percent-escaped. Nothing when the key cannot sign.
    static std::optional<std::string> signedOrderString(const std::string& orderString, const std::string& privateKey);

    // Partner and seller of the payment merchant (deployment settings).
    static std::shared_ptr<KXAlipayOrder> withMerchant();
};
