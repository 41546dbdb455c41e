#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Reports the push channel of this installation for the member.
class KXReportPushChannelIdReq : public RWBaseRequest {
public:
    FND_CREATE(KXReportPushChannelIdReq)
    KXReportPushChannelIdReq();
    std::optional<std::string> user_id, channelid, baidu_user_id, channelid_type;
    fnd::Value* getJsonDictionary() override;
};
