#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/KXImageInfo.h"
#include "core/Money.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace httpkit {
class ModelReader;
}

// The list entry of any product (mall lists, search results, recommendations, activity lists).
// Building one from a reply item gives the flower, hotel or flight variant when the item carries
// that business's key.
class KXProductListSummary : public fnd::Object {
    FND_CREATE(KXProductListSummary)
public:
    KXProductListSummary() = default;

    std::optional<std::string> productId, productName, productVideoUrl, currencyCode, returnAmount;
    Money price;  // exact yuan
    int64_t points = 0;
    int64_t stock = 0;
    std::optional<KXImageInfo> productImage;

    // The picture address; while empty it becomes (and stays) the productImage's defaultURL.
    const std::string& productPicUrl();
    void setProductPicUrl(std::optional<std::string> url) { productPicUrl_ = std::move(url); }

    // The list entry of one reply item: "expandedResponse" is lifted first, then "flowerLanguage",
    // "hotelType" or "flightNo" (in this order) choose the variant; otherwise `receiver` makes the
    // record (a plain entry, or the subclass the caller builds, such as an activity product).
    // Nothing when the item does not map.
    static std::shared_ptr<KXProductListSummary> initWithJsonData(
        const fnd::Value& item, const std::function<std::shared_ptr<KXProductListSummary>()>& receiver = nullptr);

protected:
    // Reads the record's own fields; subclasses read theirs after the base.
    virtual void readFields(httpkit::ModelReader& r);

private:
    std::optional<std::string> productPicUrl_;
};
