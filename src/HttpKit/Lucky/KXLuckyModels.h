#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// The lucky-draw host's records. Every key is optional and named as its property; numbers arrive as
// their decimal text, so a text property takes a JSON number as well. A record whose source is no
// dictionary, or whose field has a kind the property cannot take, is refused (nullptr).

// One lottery: one run of the game with its own drawing time.
class KXLuckyInfo : public fnd::Object {
    FND_CREATE(KXLuckyInfo)
public:
    std::optional<std::string> luckyID, lotteryCode, lotteryName, lotteryTypeCode, lotteryTypeName, lotteryRules,
        lotteryInfo, lotteryDisclaimer, lotteryImage, lotteryValidity, lotteryStatus, startTime, endTime,
        lotteryTime;  // milliseconds since 1970 as decimal text
    static std::shared_ptr<KXLuckyInfo> fromDictionary(const fnd::Value& dict);
};

// One prize; grade "1" to "6".
class KXLuckyPrize : public fnd::Object {
    FND_CREATE(KXLuckyPrize)
public:
    std::optional<std::string> pID, prizeCode, lotteryCode, prizeName, prizeGrade, prizePrice, prizeQuantity, prizeRest,
        prizeInfo, prizeImage, prizeMsg, prizeAlertMsg;
    static std::shared_ptr<KXLuckyPrize> fromDictionary(const fnd::Value& dict);
};

// One playing card; `count` is its place 0 to 51 in the deck and names its face picture.
class KXLuckyCards : public fnd::Object {
    FND_CREATE(KXLuckyCards)
public:
    int32_t type = 0, num = 0, count = 0;
    static std::shared_ptr<KXLuckyCards> fromDictionary(const fnd::Value& dict);
};

// One member's dealt hand.
class KXLuckyStatusInfo : public fnd::Object {
    FND_CREATE(KXLuckyStatusInfo)
public:
    std::optional<std::string> userName, userRealName, userMembershipNum, userId, userCode, takeCardTime, currentRank,
        cardRules, lotteryCode, lotteryTypeCode;
    std::shared_ptr<KXLuckyPrize> prizes;
    std::vector<std::shared_ptr<KXLuckyCards>> cards;
    static std::shared_ptr<KXLuckyStatusInfo> fromDictionary(const fnd::Value& dict);
};

namespace lucky {
// The elements of an array that read as records, in order; nothing for no array.
template <class T>
std::vector<std::shared_ptr<T>> listOf(const fnd::Value* array) {
    std::vector<std::shared_ptr<T>> out;
    if (!fnd::isArray(array)) return out;
    for (const auto& element : *array)
        if (auto record = T::fromDictionary(element)) out.push_back(std::move(record));
    return out;
}
// The value under key only when it is a text.
std::optional<std::string> textOf(const fnd::Value* dict, const char* key);
// Milliseconds since 1970 as decimal text, cut to whole seconds (absent or no number: 0).
int64_t secondsOfMillis(const std::optional<std::string>& millis);
}  // namespace lucky
