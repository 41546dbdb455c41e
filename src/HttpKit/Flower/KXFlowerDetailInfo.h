#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductDetailSummary.h"
#include "core/Money.h"

// One flower of the flower shop, as the detail shows it and hands it to the order form. Prices
// are decimal texts; the screens read them as exact amounts.
class KXFlowerDetailInfo : public KXProductDetailSummary {
    FND_CREATE(KXFlowerDetailInfo)
public:
    std::string flowerDescription;                          // percent-encoded HTML, blanks possibly written "+"
    std::string flowerLanguage;                             // 花语
    std::string flowerPicUrl;                               // the head picture
    std::optional<std::string> marketPrice, price, points;  // the last SKU with a value wins
    std::shared_ptr<KXProductSKU> currentsSUK;              // the last SKU: the one ordered
    std::vector<std::string> bigImgList, midImgList, smallImgList;
    double attributeHeigth = 0;

    // The member price and its cash coupons as exact amounts (0 when missing).
    Money priceAmount() const { return Money::leading(price); }
    Money marketAmount() const { return Money::leading(marketPrice); }
    int64_t pointCount() const;

    // The record of a reply's "data" object: "expandedResponse" merged in, SKUs walked in order.
    // Nothing when the object does not map.
    static std::shared_ptr<KXFlowerDetailInfo> initWithDictionary(const fnd::Value& data);

    void readFields(httpkit::ModelReader& r) override;
};
