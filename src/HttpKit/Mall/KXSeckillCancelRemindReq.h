/*
 * Declares the request that cancels a reminder and its reply, which adds no fields to the base
 * response.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

class KXSeckillCancelRemindResp : public RWBaseResponse {
public:
    FND_CREATE(KXSeckillCancelRemindResp)
};

// Cancels one of the member's reminders by its id.
class KXSeckillCancelRemindReq : public RWBaseRequest {
public:
    FND_CREATE(KXSeckillCancelRemindReq)
    KXSeckillCancelRemindReq();
    // A text, while KXSeckillGoodsListModel holds its remindId as an int64_t, so passing that one
    // on takes a conversion.
    std::optional<std::string> remindId;
    void setRemindId(std::optional<std::string> id) { remindId = std::move(id); }
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
