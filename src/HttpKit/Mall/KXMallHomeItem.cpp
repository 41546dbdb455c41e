/*
 * Reads a programme item from a dictionary and writes it back, both through one table of keys and
 * member pointers, so the two directions cannot drift apart. After the table loop, the item type
 * is settled from type, and the product id and channel code from the parameters of url.
 */
#include "HttpKit/Mall/KXMallHomeItem.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/URLCommon.h"

namespace {

struct HomeItemText {
    const char* key;
    std::optional<std::string> KXMallHomeItem::*member;
};

// productId and channelCode are listed for toDictionary's sake; on reading, the values taken from
// url replace them.
const HomeItemText kHomeItemTexts[] = {
    {"name", &KXMallHomeItem::name},
    {"type", &KXMallHomeItem::type},
    {"url", &KXMallHomeItem::url},
    {"pictureUrl", &KXMallHomeItem::pictureUrl},
    {"price", &KXMallHomeItem::price},
    {"points", &KXMallHomeItem::points},
    {"startTime", &KXMallHomeItem::startTime},
    {"endTime", &KXMallHomeItem::endTime},
    {"businessType", &KXMallHomeItem::businessType},
    {"advertMessage", &KXMallHomeItem::advertMessage},
    {"vidoUrl", &KXMallHomeItem::vidoUrl},
    {"vidoThumbnailUrl", &KXMallHomeItem::vidoThumbnailUrl},
    {"expensived", &KXMallHomeItem::expensived},
    {"productId", &KXMallHomeItem::productId},
    {"channelCode", &KXMallHomeItem::channelCode},
};

}  // namespace

int32_t KXMallHomeItem::itemTypeOfCode(const std::optional<std::string>& code) {
    static const char* const codes[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};
    // Zero means no known code, which initWithDictionary relies on to tell whether to override the
    // type it read.
    if (!code) return 0;
    for (int32_t i = 0; i < 12; ++i)
        if (*code == codes[i]) return i + 1;
    return 0;
}

std::shared_ptr<KXMallHomeItem> KXMallHomeItem::initWithDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto item = create();
    for (const auto& f : kHomeItemTexts) (*item).*(f.member) = httpkit::textAt(dict, f.key);
    // Accepts the number as a text or as a JSON number, the form toDictionary writes; another kind
    // of value leaves the default 0.
    if (auto it = dict.find("itemType"); it != dict.end()) {
        if (it->is_string())
            item->itemType = static_cast<int32_t>(fnd::longLongValue(it->get<std::string>()));
        else if (it->is_number())
            item->itemType = static_cast<int32_t>(it->get<double>());
    }
    // A known code wins over the dictionary's number: type "07" with itemType 3 gives 7, whereas
    // type "99" gives 0 here and the 3 stays.
    if (int32_t t = itemTypeOfCode(item->type)) item->itemType = t;
    // Both come from the parameters of url, whatever the dictionary held under their names.
    fnd::Value params = urlParamToDic(item->url.value_or(""));
    item->productId = httpkit::textAt(params, "productId");
    item->channelCode = httpkit::textAt(params, "channelCode");
    return item;
}

fnd::Value KXMallHomeItem::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    for (const auto& f : kHomeItemTexts)
        if (const auto& v = this->*(f.member)) d[f.key] = *v;
    d["itemType"] = itemType;
    return d;
}
