/*
 * Five request and reply pairs for the lucky draw, all POSTs to one host under two paths. The
 * caller fills a request's public fields, getJsonDictionary adds them to the envelope that
 * RWBaseRequest builds, and getResponseWithInfo turns the reply dictionary into the matching
 * response. Each response lets the base class read the reply first, then takes its own records out
 * of "data". As requests share paths, only the fields sent and the response class tell them apart;
 * actType has no default here, so the caller has to choose it.
 */
#include "HttpKit/Lucky/KXLuckyRequests.h"

#include <cstdio>

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "platform/foundation/Date.h"

namespace {

// Puts the slash between base and path itself, so the path comes bare: "showHand", not
// "/showHand". The constructors call it, so the base is read once, when the request is created.
void lotteryPost(RWBaseRequest& request, const char* path) {
    request.interfaceURL = kLotteryBase() + "/" + path;
    request.httpMethod = "POST";
}

// Stores the number as decimal text, so 3 goes as "3" and 0 as "0"; unlike putIfLength it has no
// case that leaves the key out.
void putInteger(fnd::Value& env, const char* key, int64_t value) { env[key] = std::to_string(value); }

// Steps into "data" only when it is a dictionary; otherwise the result is null, which the callers
// pass on to listOf in place of a list.
const fnd::Value* itemsOf(const fnd::Value& dict) {
    const fnd::Value* data = fnd::child(dict, "data");
    return fnd::isDictionary(data) ? fnd::child(*data, "items") : nullptr;
}

}  // namespace

namespace lucky {
std::string queryTimeNow() {
    char text[64];
    // Seconds become milliseconds with six decimals: 1700000000.5 gives "1700000000500.000000", 20
    // characters, which fits the 64-byte buffer.
    std::snprintf(text, sizeof text, "%lf", fnd::Date::now().timeIntervalSince1970() * 1000.0);
    return text;
}
}  // namespace lucky

void KXLuckyListResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    luckyList = lucky::listOf<KXLuckyInfo>(itemsOf(dict));
}

KXLuckyListReq::KXLuckyListReq() { lotteryPost(*this, "lottery"); }

fnd::Value* KXLuckyListReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    // The version is a plain string and needs its own test for emptiness; the optionals below are
    // tested inside putIfLength.
    if (!version.empty()) (*env)["version"] = version;
    putIfLength(*env, "actType", actType);
    putIfLength(*env, "lotteryCode", lotteryCode);
    putIfLength(*env, "lotteryTypeCode", lotteryTypeCode);
    putIfLength(*env, "lotteryStatus", lotteryStatus);
    putIfLength(*env, "page", page);
    putIfLength(*env, "pageSize", pageSize);
    return env;
}

std::shared_ptr<RWBaseResponse> KXLuckyListReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXLuckyListResp>(dict);
}

void KXLuckyPrizeResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    prizeList = lucky::listOf<KXLuckyPrize>(itemsOf(dict));
}

KXLuckyPrizeReq::KXLuckyPrizeReq() { lotteryPost(*this, "lottery"); }

// Goes to the same path as KXLuckyListReq but carries neither lotteryTypeCode nor lotteryStatus.
fnd::Value* KXLuckyPrizeReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!version.empty()) (*env)["version"] = version;
    putIfLength(*env, "actType", actType);
    putIfLength(*env, "lotteryCode", lotteryCode);
    putIfLength(*env, "page", page);
    putIfLength(*env, "pageSize", pageSize);
    return env;
}

std::shared_ptr<RWBaseResponse> KXLuckyPrizeReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXLuckyPrizeResp>(dict);
}

void KXLuckyCheckStatusResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    // Without a dictionary in "data" the fields below keep their defaults, while whatever the base
    // class read above stays.
    if (!fnd::isDictionary(data)) return;
    userId = lucky::textOf(data, "userId");
    userCode = lucky::textOf(data, "userCode");
    usedNumber = lucky::textOf(data, "usedNumber");
    lotteryNumber = lucky::textOf(data, "lotteryNumber");
    lotteryCode = lucky::textOf(data, "lotteryCode");
    lotteryTypeCode = lucky::textOf(data, "lotteryTypeCode");
    // The hands lie directly in "data" under their own key, not under "items", so itemsOf does not
    // serve here.
    userCardList = lucky::listOf<KXLuckyStatusInfo>(fnd::child(*data, "userCardList"));
}

KXLuckyCheckStatusReq::KXLuckyCheckStatusReq() { lotteryPost(*this, "showHand"); }

fnd::Value* KXLuckyCheckStatusReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!version.empty()) (*env)["version"] = version;
    putIfLength(*env, "actType", actType);
    putIfLength(*env, "lotteryCode", lotteryCode);
    putIfLength(*env, "lotteryTypeCode", lotteryTypeCode);
    // This class declares no userId: like version, it comes from the base request.
    putIfLength(*env, "userId", userId);
    return env;
}

std::shared_ptr<RWBaseResponse> KXLuckyCheckStatusReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXLuckyCheckStatusResp>(dict);
}

void KXLuckySendCardsResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    const fnd::Value* data = fnd::child(dict, "data");
    if (!fnd::isDictionary(data)) return;
    userId = lucky::textOf(data, "userId");
    userName = lucky::textOf(data, "userName");
    userCode = lucky::textOf(data, "userCode");
    takeCardTime = lucky::textOf(data, "takeCardTime");
    currentRank = lucky::textOf(data, "currentRank");
    cardRules = lucky::textOf(data, "cardRules");
    lotteryCode = lucky::textOf(data, "lotteryCode");
    lotteryTypeCode = lucky::textOf(data, "lotteryTypeCode");
    // Despite its plural name, "prizes" is read as one dictionary; for a list or a missing key the
    // pointer stays null.
    if (const fnd::Value* p = fnd::child(*data, "prizes"); fnd::isDictionary(p))
        prizes = KXLuckyPrize::fromDictionary(*p);
    cardsList = lucky::listOf<KXLuckyCards>(fnd::child(*data, "cards"));
}

KXLuckySendCardsReq::KXLuckySendCardsReq() { lotteryPost(*this, "showHand"); }

fnd::Value* KXLuckySendCardsReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!version.empty()) (*env)["version"] = version;
    putIfLength(*env, "actType", actType);
    putIfLength(*env, "lotteryCode", lotteryCode);
    putIfLength(*env, "lotteryTypeCode", lotteryTypeCode);
    putIfLength(*env, "userId", userId);
    // Sent even when the caller never set it, and then as "0".
    putInteger(*env, "cardCount", cardCount);
    return env;
}

std::shared_ptr<RWBaseResponse> KXLuckySendCardsReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXLuckySendCardsResp>(dict);
}

void KXLuckyCheckOtherResp::initWithJsonDictionary(const fnd::Value& dict) {
    RWBaseResponse::initWithJsonDictionary(dict);
    // Same record type as userCardList in the status reply, but found under "data"."items".
    items = lucky::listOf<KXLuckyStatusInfo>(itemsOf(dict));
}

KXLuckyCheckOtherReq::KXLuckyCheckOtherReq() { lotteryPost(*this, "showHand"); }

fnd::Value* KXLuckyCheckOtherReq::getJsonDictionary() {
    fnd::Value* env = RWBaseRequest::getJsonDictionary();
    if (!version.empty()) (*env)["version"] = version;
    putIfLength(*env, "actType", actType);
    putIfLength(*env, "lotteryCode", lotteryCode);
    putIfLength(*env, "lotteryTypeCode", lotteryTypeCode);
    putIfLength(*env, "queryAll", queryAll);
    putIfLength(*env, "queryTime", queryTime);
    putIfLength(*env, "userId", userId);
    // These four always travel, zeros included. The page here is a number turned into text,
    // whereas KXLuckyListReq holds its page as an optional text that is left out when unset.
    putInteger(*env, "ifSort", ifSort);
    putInteger(*env, "ifLotteryRank", ifLotteryRank);
    putInteger(*env, "page", page);
    putInteger(*env, "pageCount", pageCount);
    return env;
}

std::shared_ptr<RWBaseResponse> KXLuckyCheckOtherReq::getResponseWithInfo(const fnd::Value& dict) {
    return RWBaseResponse::withJsonDictionary<KXLuckyCheckOtherResp>(dict);
}
