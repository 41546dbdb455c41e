/*
 * Handles three checks made around booking a flight: the stock and prices of a cabin SKU, the
 * price of posting the voucher, and the child and infant fares of a cabin. Each request sets its
 * address in the constructor and hands the reply to its own response type, which runs the base
 * parse first and then reads "data". The stock reply is mapped strictly, so one bad field loses
 * the whole record, while the other two read each amount on its own. The requests with fields send
 * them as a complete set or not at all.
 */
#include "HttpKit/Flight/KXFlightBookingChecks.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"

namespace {
// An amount sent as text; anything else reads 0.
Money amountAt(const fnd::Value& dict, const char* key) { return Money::leading(httpkit::textAt(dict, key)); }
}  // namespace

// The reader collects failures over all the reads and is asked once at the end, so a half-filled
// record never gets out.
std::shared_ptr<KXFlightSKUStock> KXFlightSKUStock::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto s = create();
    httpkit::ModelReader r(dict);
    r.integer("stock", s->stock);
    // The reader fills an optional first, so an amount that was not read leaves the member at its
    // default instead of overwriting it.
    auto money = [&r](const char* key, Money& out) {
        std::optional<Money> m;
        r.money(key, m);
        if (m) out = *m;
    };
    money("childSinglePrice", s->childSinglePrice);
    money("childCabinTypePrice", s->childCabinTypePrice);
    money("childPoints", s->childPoints);
    money("childAirportTax", s->childAirportTax);
    money("childFuelTax", s->childFuelTax);
    money("babyFee", s->babyFee);
    money("babyPrice", s->babyPrice);
    money("babyPoints", s->babyPoints);
    money("singlePrice", s->singlePrice);
    r.text("returnAmount", s->returnAmount);
    money("cabinTypePrice", s->cabinTypePrice);
    money("points", s->points);
    money("airportTax", s->airportTax);
    money("fuelTax", s->fuelTax);
    return r.ok() ? s : nullptr;
}

void KXFlightStockResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // A missing "data" and one that fails to map end the same way, with a null skuStock and the
    // parse-failure text as the description. Callers must test skuStock before using it.
    skuStock = data ? KXFlightSKUStock::fromDictionary(*data) : nullptr;
    if (!skuStock) setRspDesc("数据解析失败");
}

KXFlightStockReqeust::KXFlightStockReqeust() {
    interfaceURL = httpkit::gatewayURL("product/getProductSKUStock.action");
    httpMethod = "POST";
    businessType = kBusinessTypeFlight;
}

fnd::Value* KXFlightStockReqeust::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The SKU and the user go together: without both, neither key stays in the envelope, not even
    // a userId that was there before.
    env->erase("productSKUId");
    if (userId.empty() || !fnd::hasLength(skuId)) {
        env->erase("userId");
        return env;
    }
    (*env)["userId"] = userId;
    (*env)["productSKUId"] = *skuId;
    return env;
}

std::shared_ptr<RWBaseResponse> KXFlightStockReqeust::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightStockResponse>(dict);
}

void KXFlightGetJourneyPriceResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // Without a usable "data" both amounts keep the values they had.
    if (!data || !data->is_object()) return;
    price = amountAt(*data, "price");
    point = amountAt(*data, "points");
}

KXFlightGetJourneyPriceReq::KXFlightGetJourneyPriceReq() {
    interfaceURL = gatewayProxyURL(kFlightPortalBase(), "api/journey_price");
    httpMethod = "POST";
}

std::shared_ptr<RWBaseResponse> KXFlightGetJourneyPriceReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXFlightGetJourneyPriceResp>(dict);
}

void KXCheckChildTicketResponse::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = httpkit::dataDictionary(dict);
    // An empty object counts as no child tickets. The amounts are read only when this flag is
    // true, so they mean something only after hasChildrenTicket() has returned true.
    hasChildrenTicket_ = data && data->is_object() && !data->empty();
    if (!hasChildrenTicket_) return;
    single_price = amountAt(*data, "single_price");
    airport_tax = amountAt(*data, "airport_tax");
    fuel_tax = amountAt(*data, "fuel_tax");
    cPoint = amountAt(*data, "points");
    bbFee = amountAt(*data, "baby_fee");
    bbPrice = amountAt(*data, "baby_price");
    bbPoint = amountAt(*data, "baby_points");
}

KXCheckChildTicketReqeust::KXCheckChildTicketReqeust() {
    interfaceURL = kFlightPortalBase() + "/api/Flight/cabin/";
    httpMethod = "POST";
}

fnd::Value* KXCheckChildTicketReqeust::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The table holds pointers to the members, so the check, the clearing and the filling below
    // all run over the same keys. A new field needs only a new row here.
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"flight_date", &flight_date}, {"org_city", &org_city},   {"dst_city", &dst_city},
        {"cabin_code", &cabin_code},   {"flight_no", &flight_no}, {"pass_type", &pass_type}};
    // One missing or empty field holds back the whole set. With five fields filled and no
    // cabin_code, for example, none of the six is sent and "source" is left out too.
    bool all = true;
    for (const auto& [key, value] : fields) all = all && fnd::hasLength(*value);
    // Clearing comes before the check, so values put in the envelope earlier cannot remain when
    // the set is incomplete.
    for (const auto& [key, value] : fields) env->erase(key);
    env->erase("source");
    if (!all) return env;
    // The double dereference goes through the pointer and then the optional; it relies on the
    // length check above having passed for each field.
    for (const auto& [key, value] : fields) (*env)[key] = **value;
    (*env)["source"] = std::to_string(source);
    return env;
}

std::shared_ptr<RWBaseResponse> KXCheckChildTicketReqeust::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXCheckChildTicketResponse>(dict);
}
