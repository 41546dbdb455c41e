/*
 * Maps a shop's full record strictly: the result is either a complete mapping or null, unlike the
 * list's record, which skips what it cannot use.
 */
#include "HttpKit/Shops/KXQRCodeShopDetail.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXQRCodeShopDetail> KXQRCodeShopDetail::fromJson(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto d = create();
    httpkit::ModelReader r(dict);
    // The id is read into a 64-bit local because the field itself has only 32 bits.
    int64_t id = 0;
    r.integer("store_id", id);
    d->store_id = static_cast<int32_t>(id);
    r.text("store_name", d->store_name);
    r.text("region_name", d->region_name);
    r.text("owner_name", d->owner_name);
    r.text("tel", d->tel);
    r.text("address", d->address);
    r.text("zipcode", d->zipcode);
    r.text("merchant_brief", d->merchant_brief);
    r.text("merchant_description", d->merchant_description);
    r.list("img_url", [&](const fnd::Value& url) {
        if (!url.is_string()) return false;
        d->img_url.push_back(url.get<std::string>());
        return true;
    });
    // Checked once after all the reads, so a partly filled record is dropped here.
    return r.ok() ? d : nullptr;
}
