#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Lucky/KXLuckyModels.h"
#include "core/RWBaseRequest.h"

// The lucky-draw host ("%@/%@" of its base and a bare path): each request's own fields travel as
// form fields beside the envelope, never inside "data". Texts go only when they have length;
// integers always.

class KXLuckyListResp : public RWBaseResponse {
public:
    FND_CREATE(KXLuckyListResp)
    std::vector<std::shared_ptr<KXLuckyInfo>> luckyList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXLuckyListReq : public RWBaseRequest {
public:
    FND_CREATE(KXLuckyListReq)
    KXLuckyListReq();
    std::optional<std::string> actType, lotteryCode, lotteryTypeCode, lotteryStatus, page, pageSize;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXLuckyPrizeResp : public RWBaseResponse {
public:
    FND_CREATE(KXLuckyPrizeResp)
    std::vector<std::shared_ptr<KXLuckyPrize>> prizeList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXLuckyPrizeReq : public RWBaseRequest {
public:
    FND_CREATE(KXLuckyPrizeReq)
    KXLuckyPrizeReq();
    std::optional<std::string> actType, lotteryCode, page, pageSize;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// The member's allowance ("lotteryNumber"), draws used ("usedNumber") and hands.
class KXLuckyCheckStatusResp : public RWBaseResponse {
public:
    FND_CREATE(KXLuckyCheckStatusResp)
    std::optional<std::string> userId, userCode, usedNumber, lotteryNumber, lotteryCode, lotteryTypeCode;
    std::vector<std::shared_ptr<KXLuckyStatusInfo>> userCardList;
    std::optional<std::string> alertMsg;  // no reply key fills it
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXLuckyCheckStatusReq : public RWBaseRequest {
public:
    FND_CREATE(KXLuckyCheckStatusReq)
    KXLuckyCheckStatusReq();
    std::optional<std::string> actType, lotteryCode, lotteryTypeCode;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

// The hand just dealt.
class KXLuckySendCardsResp : public RWBaseResponse {
public:
    FND_CREATE(KXLuckySendCardsResp)
    std::optional<std::string> userId, userName, userCode, takeCardTime, currentRank, cardRules, lotteryCode,
        lotteryTypeCode;
    std::shared_ptr<KXLuckyPrize> prizes;
    std::vector<std::shared_ptr<KXLuckyCards>> cardsList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXLuckySendCardsReq : public RWBaseRequest {
public:
    FND_CREATE(KXLuckySendCardsReq)
    KXLuckySendCardsReq();
    std::optional<std::string> actType, lotteryCode, lotteryTypeCode;
    int64_t cardCount = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXLuckyCheckOtherResp : public RWBaseResponse {
public:
    FND_CREATE(KXLuckyCheckOtherResp)
    std::vector<std::shared_ptr<KXLuckyStatusInfo>> items;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Hands: the member's own (queryAll "1") or the players' at large ("0"), sorted and ranked for the
// winners.
class KXLuckyCheckOtherReq : public RWBaseRequest {
public:
    FND_CREATE(KXLuckyCheckOtherReq)
    KXLuckyCheckOtherReq();
    std::optional<std::string> actType, lotteryCode, lotteryTypeCode, queryAll, queryTime;
    int64_t ifSort = 0, ifLotteryRank = 0, page = 0, pageCount = 0;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

namespace lucky {
// "%lf" of the loop clock's now in milliseconds since 1970.
std::string queryTimeNow();
}  // namespace lucky
