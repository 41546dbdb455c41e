/*
 * Maps a room type and its rate plans from a reply dictionary, in two different ways. The room
 * goes through ModelReader, which converts scalars, leaves absent keys at their defaults and
 * remembers a wrongly shaped value, so that fromDictionary can refuse the whole room. A plan is
 * read by hand from text values and has no way to report failure. readFields fills rateList, and
 * selectRate later picks a plan from it by selectIndex.
 */
#include "HttpKit/Hotel/KXHotelRoom.h"

#include <cstdlib>

#include "HttpKit/HttpKitSupport.h"

namespace {

// Goes through text() so that a JSON number and a numeric text take the same path. "12.5" sets
// 12.5, while "12.5 yuan" keeps the old value without failing the record; an array or object does
// fail it.
void readRoomDouble(httpkit::ModelReader& r, std::string_view key, double& out) {
    std::optional<std::string> text;
    r.text(key, text);
    if (!text) return;
    if (auto v = httpkit::strictDecimal(*text)) out = *v;
}

// The leading number of a text, as a text's floatValue reads it; 0 for none.
double ratePlanDouble(const std::string& t) { return std::strtod(t.c_str(), nullptr); }

}  // namespace

// Fills a fresh plan, so a missing value ends as an unset text, 0 or false. The dictionary's type
// is not checked here; readFields passes objects only.
KXHotelRatePlan KXHotelRatePlan::initWithDataInfo(const fnd::Value& dict) {
    KXHotelRatePlan plan;
    auto text = [&](const char* key) { return httpkit::textAt(dict, key); };
    auto integer = [&](const char* key) -> int64_t {
        auto t = text(key);
        return t ? fnd::longLongValue(*t) : 0;
    };
    // More lenient than readRoomDouble: "12.5 yuan" gives 12.5 here, because strtod stops at the
    // first character that does not fit.
    auto decimal = [&](const char* key) -> double {
        auto t = text(key);
        return t ? ratePlanDouble(*t) : 0;
    };
    plan.infoSource = text("infoSource");
    plan.code = text("code");
    plan.roomTypeId = text("roomTypeId");
    plan.roomRatePlanName = text("roomRatePlanName");
    plan.paymentTypeCode = text("paymentTypeCode");
    plan.guaranteeFeeCancelTime = text("guaranteeFeeCancelTime");
    plan.createdTime = text("createdTime");
    // "true" and "YES" match exactly; other texts count by their integer value, so "2" sets the
    // flag and "0" does not.
    if (auto s = text("status")) plan.status = *s == "true" || *s == "YES" || fnd::longLongValue(*s) != 0;
    plan.totalFee = decimal("totalFee");
    plan.averageFee = decimal("averageFee");
    plan.averageOldFee = decimal("averageOldFee");
    // The key here is "points", while the room reads its own value from "point".
    plan.point = decimal("points");
    plan.stock = integer("stock");
    plan.minAmount = integer("minAmount");
    plan.minDays = integer("minDays");
    plan.maxDays = integer("maxDays");
    plan.isInstantConfirmation = integer("isInstantConfirmation");
    plan.productTypeCode = integer("productTypeCode");
    plan.isGuaranteeFeeCancel = integer("isGuaranteeFeeCancel");
    plan.guaranteeFee = decimal("guaranteeFee");
    return plan;
}

const KXHotelRatePlan* KXHotelRoom::selectRate() const {
    // Both ends are checked because the index can come from the reply. With three plans, 0 to 2
    // pick one and 3 or -1 gives nullptr; an empty list gives nullptr even for index 0.
    if (selectIndex < 0 || static_cast<size_t>(selectIndex) >= rateList.size()) return nullptr;
    return &rateList[static_cast<size_t>(selectIndex)];
}

void KXHotelRoom::readFields(httpkit::ModelReader& r) {
    // Each entry ties a reply key to the member it fills, and the reader writes through the
    // pointer. A key that is absent leaves its member as it was.
    for (auto [key, field] : std::initializer_list<std::pair<const char*, std::optional<std::string>*>>{
             {"commonRoomTypeId", &commonRoomTypeId},
             {"commonRoomTypeCode", &commonRoomTypeCode},
             {"roomTypeName", &roomTypeName},
             {"bigLogoUrl", &bigLogoUrl},
             {"midLogoUrl", &midLogoUrl},
             {"smallLogoUrl", &smallLogoUrl},
             {"areaSize", &areaSize},
             {"floor", &floor},
             {"bedType", &bedType},
             {"noSmoking", &noSmoking},
             {"wifi", &wifi},
             {"broadBand", &broadBand},
             {"desc", &desc},
             {"createdTime", &createdTime},
             {"updatedTime", &updatedTime},
             {"occupancy", &occupancy},
             {"breakfastDesc", &breakfastDesc},
             {"bedInfoDesc", &bedInfoDesc},
             {"broadnetDesc", &broadnetDesc},
             {"HasSmokeCleanRoom", &HasSmokeCleanRoom},
             {"infoSource", &infoSource},
             {"code", &code},
             {"roomRatePlanName", &roomRatePlanName},
             {"paymentTypeCode", &paymentTypeCode},
             {"guaranteeFeeCancelTime", &guaranteeFeeCancelTime}})
        r.text(key, *field);
    r.boolean("bedAdd", bedAdd);
    r.boolean("window", window);
    r.boolean("status", status);
    for (auto [key, field] : std::initializer_list<std::pair<const char*, double*>>{{"bedAddFee", &bedAddFee},
                                                                                    {"totalFee", &totalFee},
                                                                                    {"point", &point},
                                                                                    {"averageFee", &averageFee},
                                                                                    {"averageOldFee", &averageOldFee},
                                                                                    {"guaranteeFee", &guaranteeFee}})
        readRoomDouble(r, key, *field);
    for (auto [key, field] :
         std::initializer_list<std::pair<const char*, int64_t*>>{{"standardOccupancy", &standardOccupancy},
                                                                 {"windowNumber", &windowNumber},
                                                                 {"stock", &stock},
                                                                 {"minAmount", &minAmount},
                                                                 {"minDays", &minDays},
                                                                 {"maxDays", &maxDays},
                                                                 {"isInstantConfirmation", &isInstantConfirmation},
                                                                 {"productTypeCode", &productTypeCode},
                                                                 {"isGuaranteeFeeCancel", &isGuaranteeFeeCancel},
                                                                 {"selectIndex", &selectIndex}})
        r.integer(key, *field);
    // One element that is no object marks the reader as failed, so fromDictionary drops the whole
    // room. Plans are appended, so reading into the same room twice would add to the list.
    r.list("rateList", [this](const fnd::Value& e) {
        if (!e.is_object()) return false;
        rateList.push_back(KXHotelRatePlan::initWithDataInfo(e));
        return true;
    });
}

std::shared_ptr<KXHotelRoom> KXHotelRoom::fromDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto room = KXHotelRoom::create();
    httpkit::ModelReader reader(dict);
    room->readFields(reader);
    // Asked only after readFields, because failures are gathered during the reading.
    return reader.ok() ? room : nullptr;
}
