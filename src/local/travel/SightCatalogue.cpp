/*
 * Copies the values of a reply dictionary into plain sight records, which keep no tie to the
 * dictionary afterwards. The constructors do their work in the initialiser lists, through small
 * lookup helpers that turn a missing key or an unexpected shape into an unset field instead of an
 * error. A sight builds its nested theme, group and impression records on the way, by handing the
 * array elements to their own constructors. The purchase figures at the end stand apart from this
 * parsing and are reached through one shared object.
 */
#include "local/travel/SightCatalogue.h"

namespace {

// The pointer points into `dict` and is good only while that dictionary lives unchanged. A value
// that is no dictionary answers null like a missing key, so callers need no check of their own.
const fnd::Value* valueAt(const fnd::Value& dict, const char* key) {
    if (!dict.is_object()) return nullptr;
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &*it;
}

// No conversion takes place: a price sent as "12" is kept, while the number 12 leaves the field
// unset.
std::optional<std::string> textAt(const fnd::Value& dict, const char* key) {
    const fnd::Value* v = valueAt(dict, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

// An explicit null in the reply gives a set field holding a null value, and a missing key gives an
// unset one, so the two stay distinguishable.
AnyValue anyAt(const fnd::Value& dict, const char* key) {
    const fnd::Value* v = valueAt(dict, key);
    if (!v) return std::nullopt;
    return *v;
}

// A list that is set has at least one element, and as many as the array had: an element that is no
// dictionary still becomes a record, with its fields unset.
template <class R>
std::optional<std::vector<std::shared_ptr<R>>> listAt(const fnd::Value& dict, const char* key) {
    const fnd::Value* v = valueAt(dict, key);
    if (!v || !v->is_array() || v->empty()) return std::nullopt;
    std::vector<std::shared_ptr<R>> out;
    for (const auto& e : *v) out.push_back(std::make_shared<R>(e));
    return out;
}

}  // namespace

RWAttTheme::RWAttTheme(const fnd::Value& d) : themeId(anyAt(d, "themeId")), themeName(anyAt(d, "themeName")) {}

RWAttSuitherd::RWAttSuitherd(const fnd::Value& d)
    : suitherdId(anyAt(d, "suitherdId")), suitherdName(anyAt(d, "suitherdName")) {}

RWAttImpression::RWAttImpression(const fnd::Value& d)
    : impressionId(anyAt(d, "impressionId")), impressionName(anyAt(d, "impressionName")) {}

RWAttListObject::RWAttListObject(const fnd::Value& d)
    : themeList(listAt<RWAttTheme>(d, "theme")),
      suitherdList(listAt<RWAttSuitherd>(d, "suitherd")),
      impressionList(listAt<RWAttImpression>(d, "impression")),
      sceneryName(textAt(d, "sceneryName")),
      sceneryId(textAt(d, "sceneryId")),
      sceneryAddress(textAt(d, "sceneryAddress")),
      scenerySummary(textAt(d, "scenerySummary")),
      imgPath(textAt(d, "imgPath")),
      provinceId(textAt(d, "provinceId")),
      provinceName(textAt(d, "provinceName")),
      cityId(textAt(d, "cityId")),
      cityName(textAt(d, "cityName")),
      gradeId(textAt(d, "gradeId")),
      commentCount(textAt(d, "commentCount")),
      questionCount(textAt(d, "questionCount")),
      blogCount(textAt(d, "blogCount")),
      viewCount(textAt(d, "viewCount")),
      distance(textAt(d, "distance")),
      name(textAt(d, "name")),
      adviceAmount(textAt(d, "adviceAmount")) {}

// `buyCount` is not read from the reply and starts at the 1 given in its declaration.
RWAttractionPriceInfo::RWAttractionPriceInfo(const fnd::Value& d)
    : policyId(textAt(d, "policyId")),
      policyName(textAt(d, "policyName")),
      remark(textAt(d, "remark")),
      price(textAt(d, "price")),
      tcPrice(textAt(d, "tcPrice")),
      pMode(textAt(d, "pMode")),
      gMode(textAt(d, "gMode")),
      minT(textAt(d, "minT")),
      maxT(textAt(d, "maxT")),
      dpPrize(textAt(d, "dpPrize")),
      orderUrl(textAt(d, "orderUrl")),
      realName(textAt(d, "realName")) {}

RWAttTraffInfo::RWAttTraffInfo(const fnd::Value& d)
    : longitude(textAt(d, "longitude")),
      latitude(textAt(d, "latitude")),
      sceneryId(textAt(d, "sceneryId")),
      traffic(textAt(d, "traffic")) {}

TravleManager& TravleManager::sharedManager() {
    // Made once, even when several threads ask at once.
    static TravleManager manager;
    return manager;
}
