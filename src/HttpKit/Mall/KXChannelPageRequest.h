#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXChannelCategory.h"
#include "HttpKit/Mall/KXMallChannelBoard.h"
#include "core/RWBaseRequest.h"

// A channel page: its title, its boards and its category tabs, each empty when missing.
class KXChannelPageResponse : public RWBaseResponse {
public:
    FND_CREATE(KXChannelPageResponse)
    std::optional<std::string> channelTitle;
    std::vector<std::shared_ptr<KXMallChannelBoard>> boardList;
    std::vector<std::shared_ptr<KXChannelCategory>> cateList;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The boards and categories of one channel.
class KXChannelPageRequest : public RWBaseRequest {
public:
    FND_CREATE(KXChannelPageRequest)
    KXChannelPageRequest();
    std::optional<std::string> channelCode;
    std::optional<fnd::Value> getDataDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
