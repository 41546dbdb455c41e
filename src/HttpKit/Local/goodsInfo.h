#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Local/GNDrinksListInfo.h"

// One row of a hall's drinks list as the member chooses from it.
struct goodsInfo {
    std::optional<std::string> productName;
    std::optional<std::string> salePrice;      // yuan
    std::optional<std::string> productCash;    // member price, yuan
    std::optional<std::string> productCoupon;  // member price, cash coupons
    std::optional<std::string> gid;
    int64_t buyAmount = 0;  // the quantity chosen

    // Prices written without trailing zeros ("12", "12.5"): a price with cents keeps them.
    static std::shared_ptr<goodsInfo> fromDrink(const GNDrinksListInfo& drink);
    // Keyed archive of the name, quantity and member price (sale price and id are not kept).
    std::string archive() const;
    static std::shared_ptr<goodsInfo> unarchive(const std::string& bytes);
};
