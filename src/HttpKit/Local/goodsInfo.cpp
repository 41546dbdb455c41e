/*
 * Makes goods lines from drinks and carries them to and from archived bytes. archive and unarchive
 * must agree on key names and value kinds, or a field is lost on the way back.
 */
#include "HttpKit/Local/goodsInfo.h"

#include "platform/foundation/Archiver.h"

namespace {

// A missing price is written as zero money, so the text is set either way.
std::optional<std::string> priceText(const std::optional<Money>& m) { return (m ? *m : Money()).plainText(); }

}  // namespace

std::shared_ptr<goodsInfo> goodsInfo::fromDrink(const GNDrinksListInfo& drink) {
    auto g = std::make_shared<goodsInfo>();
    g->productName = drink.Name;
    g->salePrice = priceText(drink.SalePrice);
    g->productCash = priceText(drink.Rmb);
    g->productCoupon = priceText(drink.TeBi);
    g->gid = drink.Gid;
    return g;
}

// salePrice and gid are not stored, so a line restored by unarchive does not get them back.
std::string goodsInfo::archive() const {
    fnd::Value keyed = fnd::Value::object();
    if (productName) keyed["productName"] = *productName;
    keyed["buyAmount"] = buyAmount;
    if (productCash) keyed["productCash"] = *productCash;
    if (productCoupon) keyed["productCoupon"] = *productCoupon;
    return fnd::archiver::archive(keyed);
}

std::shared_ptr<goodsInfo> goodsInfo::unarchive(const std::string& bytes) {
    auto keyed = fnd::archiver::unarchive(bytes);
    // Bytes that do not decode, or decode to something other than an object, give no line.
    if (!keyed || !keyed->is_object()) return nullptr;
    auto g = std::make_shared<goodsInfo>();
    auto text = [&](const char* key, std::optional<std::string>& out) {
        auto it = keyed->find(key);
        // A missing key or a value of another kind leaves the field as it was instead of failing
        // the line.
        if (it != keyed->end() && it->is_string()) out = it->get<std::string>();
    };
    text("productName", g->productName);
    text("productCash", g->productCash);
    text("productCoupon", g->productCoupon);
    // Without a whole number here, buyAmount keeps its default.
    if (auto it = keyed->find("buyAmount"); it != keyed->end() && it->is_number_integer())
        g->buyAmount = it->get<int64_t>();
    return g;
}
