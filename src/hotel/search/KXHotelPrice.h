#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

// One price band of a hotel search, levels 0 ("不限") to 6. The bounds are whole yuan; the open
// ends read as the largest number.
class KXHotelPrice : public fnd::Object {
    FND_CREATE(KXHotelPrice)
public:
    static constexpr int64_t kOpen = std::numeric_limits<int64_t>::max();

    // The seven texts, built once.
    static const std::vector<std::string>& priceMapping();
    // The text of a level; nothing outside 0 to 6.
    static std::optional<std::string> priceDescWithLevel(int64_t level);
    static std::shared_ptr<KXHotelPrice> hotelPriceWithPriceLevel(int64_t level);

    int64_t priceLevel() const { return priceLevel_; }
    // A level outside 0 to 6 leaves the level as it was.
    void setPriceLevel(int64_t level);
    const std::string& priceDesc() const { return priceDesc_; }
    int64_t lPrice() const { return lPrice_; }
    int64_t hPrice() const { return hPrice_; }

private:
    int64_t priceLevel_ = 0;
    std::string priceDesc_ = "不限";
    int64_t lPrice_ = -1;
    int64_t hPrice_ = kOpen;
};
