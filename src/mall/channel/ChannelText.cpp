/*
 * Builds a two-coloured price line from two text fields, starting with everything grey.
 */
#include "mall/channel/ChannelText.h"

#include "HttpKit/Mall/KXMallChannelGoods.h"
#include "core/Money.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"

namespace mallchannel {

std::optional<gfx::AttributedString> priceText(const KXMallChannelGoods& goods, const gfx::Font& font) {
    if (!fnd::hasLength(goods.vtrPrice) || !fnd::hasLength(goods.points)) return std::nullopt;
    Money price = Money::leading(*goods.vtrPrice);
    std::string yuan = fnd::format("¥%lld", static_cast<long long>(price.roundedUnits()));
    std::string coupons = fnd::format("+%lld现金券", static_cast<long long>(fnd::longLongValue(*goods.points)));
    gfx::AttributedString text(yuan + coupons, font, gfx::Color::fromHex("888888"));
    gfx::TextAttributes red;
    red.color = gfx::Color::fromHex("d91512");
    // The red range ends where the coupons begin: a price of "12.60" with points of "30" gives
    // "¥13+30现金券", with "¥13" in red.
    text.addAttributes(0, fnd::u16len(yuan), red);
    return text;
}

}  // namespace mallchannel
