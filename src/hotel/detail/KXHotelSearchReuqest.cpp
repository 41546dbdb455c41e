/*
 * Turns a hotel search condition into a request body and the reply into a list of hotel summaries.
 * setCondition copies some values out of the condition, while getJsonDictionary reads the others
 * from it when the body is built. General fields go straight into the envelope and hotel fields
 * into a nested object sent as text. The reply is unpacked the other way round, with nested hotel
 * fields lifted up beside the general ones.
 */
#include "hotel/detail/KXHotelSearchReuqest.h"

#include <cstdio>

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"
#include "hotel/search/KXHotelCondition.h"

namespace {

std::string sixDecimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", v);
    return buf;
}

bool hasLength(const std::optional<std::string>& t) { return t && !t->empty(); }

}  // namespace

// Clears earlier results first, so a reply without the expected objects leaves no list and a total
// of 0. The total is read before the items and can be set even when there are none.
void KXHotelSearchResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    hotelList.reset();
    total = 0;
    const fnd::Value* data = httpkit::dataDictionary(dict);
    if (!data || !data->is_object()) return;
    auto page = data->find("pagePO");
    if (page == data->end() || !page->is_object()) return;
    if (auto count = httpkit::textAt(*page, "totalCount")) total = std::strtoll(count->c_str(), nullptr, 10);
    auto list = httpkit::recordsOf(fnd::child(*page, "items"),
                                   [](const fnd::Value& item) -> std::shared_ptr<KXHotelListSummary> {
                                       if (!item.is_object()) return nullptr;
                                       // Works on a copy and lets the nested fields win over equal
                                       // names: a = 1 with a nested a = 2 and b = 3 becomes a = 2
                                       // and b = 3.
                                       fnd::Value merged = item;
                                       if (auto ex = item.find("expandedResponse"); ex != item.end() && ex->is_object())
                                           for (auto it = ex->begin(); it != ex->end(); ++it)
                                               merged[it.key()] = it.value();
                                       merged.erase("expandedResponse");
                                       return KXHotelListSummary::fromDictionary(merged);
                                   });
    if (!list.empty()) hotelList = std::move(list);
}

KXHotelSearchReuqest::KXHotelSearchReuqest() {
    interfaceURL = httpkit::gatewayURL("product/searchProduct.action");
    httpMethod = "POST";
}

// A null condition is stored, but the values copied earlier stay. A keyword changed in the
// condition later needs another call here, whereas its price and stars are read at sending.
void KXHotelSearchReuqest::setCondition(std::shared_ptr<KXHotelCondition> condition) {
    condition_ = std::move(condition);
    if (!condition_) return;
    cityId = condition_->cityInfo() ? std::optional<std::string>(condition_->cityInfo()->cityId) : std::nullopt;
    keyword = condition_->keyword;
    latitude = condition_->DotX.value_or(0);
    longitude = condition_->DotY.value_or(0);
}

fnd::Value* KXHotelSearchReuqest::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!env->is_object()) return env;
    // Without a city and both dates only the base envelope is returned, with no search fields.
    if (!hasLength(cityId) || !hasLength(startDate) || !hasLength(endDate)) return env;
    auto& e = *env;
    auto price = condition_ ? condition_->hotelPrice : nullptr;
    // Level 0 sends no price limits, and level 6 sends the lower one only.
    if (price && price->priceLevel() != 0) {
        e["lowPrice"] = price->lPrice();
        if (price->priceLevel() != 6) e["highPrice"] = price->hPrice();
    }
    e["pageNo"] = std::to_string(pageNo);
    e["pageSize"] = std::to_string(pageSize);
    putIfLength(e, "keyword", keyword);
    // Writes the members order and orderBy, so case 1 has to clear what an earlier sort left. A
    // type not listed keeps the values already set.
    switch (orderType) {
        case 1:
            order.reset();
            orderBy.reset();
            break;
        case 2:
            order = "1";
            orderBy = "11";
            break;
        case 3:
            order = "0";
            orderBy = "11";
            break;
        case 5:
            order = "1";
            orderBy = "31";
            break;
        default:
            break;
    }
    putIfSet(e, "order", order);
    putIfSet(e, "orderBy", orderBy);

    fnd::Value expanded = fnd::Value::object();
    expanded["cityId"] = *cityId;
    expanded["startDate"] = *startDate;
    expanded["endDate"] = *endDate;
    if (condition_) {
        if (!condition_->hotelStars.empty()) {
            fnd::Value stars = fnd::Value::array();
            for (const auto& s : condition_->hotelStars) stars.push_back(s->star);
            expanded["hotelStar"] = stars;
        }
        if (auto types = condition_->hotelTypes(); !types.empty()) expanded["hotelType"] = types;
        if (auto d = condition_->districtInfo()) expanded["districtId"] = d->districtId;
        if (auto c = condition_->commercialInfo()) expanded["commercialId"] = c->downtownId;
        float km = condition_->distance()->distance();
        // Position and radius go together, and only for a nearby search with a radius above 0; a
        // radius of 1.5 is sent as "1.500000".
        if (km > 0 && condition_->searchNear) {
            expanded["distance"] = sixDecimals(km);
            expanded["latitude"] = sixDecimals(latitude);
            expanded["longitude"] = sixDecimals(longitude);
        }
    }
    e["expandedRequest"] = fnd::json::write(expanded);
    if (!businessType.empty()) e["businessType"] = businessType;
    return env;
}

std::shared_ptr<RWBaseResponse> KXHotelSearchReuqest::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXHotelSearchResponse>(dict);
}
