#pragma once
#include <optional>

#include "platform/gfx/AttributedString.h"

class KXMallChannelGoods;

namespace mallchannel {

// "¥%0.0f" of the member price (exact cents rounded as the format rounds) followed by
// "+%ld现金券", the money red and the coupons grey; nothing unless both texts are filled.
std::optional<gfx::AttributedString> priceText(const KXMallChannelGoods& goods, const gfx::Font& font);

}  // namespace mallchannel
