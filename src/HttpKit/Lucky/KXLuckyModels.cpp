/*
 * Maps the lucky-draw replies to records. Each fromDictionary creates an empty record, lets a
 * ModelReader fill it key by key, and asks for the verdict once at the end, so one refused field
 * costs the whole record. A dealt hand nests a prize and a list of cards, read by the same
 * functions. The two helpers in the namespace serve single values.
 */
#include "HttpKit/Lucky/KXLuckyModels.h"

#include "HttpKit/HttpKitSupport.h"

std::shared_ptr<KXLuckyInfo> KXLuckyInfo::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    r.text("luckyID", m->luckyID);
    r.text("lotteryCode", m->lotteryCode);
    r.text("lotteryName", m->lotteryName);
    r.text("lotteryTypeCode", m->lotteryTypeCode);
    r.text("lotteryTypeName", m->lotteryTypeName);
    r.text("lotteryRules", m->lotteryRules);
    r.text("lotteryInfo", m->lotteryInfo);
    r.text("lotteryDisclaimer", m->lotteryDisclaimer);
    r.text("lotteryImage", m->lotteryImage);
    r.text("lotteryValidity", m->lotteryValidity);
    r.text("lotteryStatus", m->lotteryStatus);
    r.text("startTime", m->startTime);
    r.text("endTime", m->endTime);
    r.text("lotteryTime", m->lotteryTime);
    return r.ok() ? m : nullptr;
}

std::shared_ptr<KXLuckyPrize> KXLuckyPrize::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    r.text("pID", m->pID);
    r.text("prizeCode", m->prizeCode);
    r.text("lotteryCode", m->lotteryCode);
    r.text("prizeName", m->prizeName);
    r.text("prizeGrade", m->prizeGrade);
    // Price, quantity and rest stay text like the names, so convert them before any arithmetic.
    r.text("prizePrice", m->prizePrice);
    r.text("prizeQuantity", m->prizeQuantity);
    r.text("prizeRest", m->prizeRest);
    r.text("prizeInfo", m->prizeInfo);
    r.text("prizeImage", m->prizeImage);
    r.text("prizeMsg", m->prizeMsg);
    r.text("prizeAlertMsg", m->prizeAlertMsg);
    return r.ok() ? m : nullptr;
}

std::shared_ptr<KXLuckyCards> KXLuckyCards::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    // The numbers are read into 64-bit locals and then copied to the record's 32-bit fields; the
    // zeros match the fields' own defaults.
    int64_t type = 0, num = 0, count = 0;
    r.integer("type", type);
    r.integer("num", num);
    r.integer("count", count);
    m->type = static_cast<int32_t>(type);
    m->num = static_cast<int32_t>(num);
    m->count = static_cast<int32_t>(count);
    return r.ok() ? m : nullptr;
}

std::shared_ptr<KXLuckyStatusInfo> KXLuckyStatusInfo::fromDictionary(const fnd::Value& dict) {
    auto m = create();
    httpkit::ModelReader r(dict);
    r.text("userName", m->userName);
    r.text("userRealName", m->userRealName);
    r.text("userMembershipNum", m->userMembershipNum);
    r.text("userId", m->userId);
    r.text("userCode", m->userCode);
    r.text("takeCardTime", m->takeCardTime);
    r.text("currentRank", m->currentRank);
    r.text("cardRules", m->cardRules);
    r.text("lotteryCode", m->lotteryCode);
    r.text("lotteryTypeCode", m->lotteryTypeCode);
    // Assigns and tests in one expression: prizes takes the new record, or null on refusal, and
    // the result tells the reader which it was.
    r.object("prizes", [&](const fnd::Value& v) { return (m->prizes = KXLuckyPrize::fromDictionary(v)) != nullptr; });
    r.list("cards", [&](const fnd::Value& v) {
        auto card = KXLuckyCards::fromDictionary(v);
        // Only cards that read are appended, so the vector holds no null pointer; the return value
        // reports a refused one to the reader.
        if (card) m->cards.push_back(card);
        return card != nullptr;
    });
    return r.ok() ? m : nullptr;
}

namespace lucky {

std::optional<std::string> textOf(const fnd::Value* dict, const char* key) {
    if (!fnd::isDictionary(dict)) return std::nullopt;
    const fnd::Value* v = fnd::child(*dict, key);
    // A number or boolean gives nothing here, unlike the record readers above, which also take a
    // JSON number as text.
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

int64_t secondsOfMillis(const std::optional<std::string>& millis) {
    // Integer division drops the part below a second: "1500999" gives 1500, and "999" gives 0, the
    // same as an absent text.
    return millis ? fnd::longLongValue(*millis) / 1000 : 0;
}

}  // namespace lucky
