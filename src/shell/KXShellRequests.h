#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The shell's own server calls: update info, review status, push channel
// report and web links.

class KXGetUpdateInfoResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetUpdateInfoResponse)
    std::optional<std::string> version_no, version_name, content, url;
    bool force_update = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXGetUpdateInfoRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetUpdateInfoRequest)
    KXGetUpdateInfoRequest();
    std::optional<std::string> version_no, terminal;  // declared, not sent
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXCheckReviewStatusResp : public RWBaseResponse {
public:
    FND_CREATE(KXCheckReviewStatusResp)
    std::optional<std::string> version;
    double startTime = 0, endTime = 0;
    bool reviewStatus = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

class KXCheckReviewStatusReq : public RWBaseRequest {
public:
    FND_CREATE(KXCheckReviewStatusReq)
    KXCheckReviewStatusReq();
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};

class KXReportPushChannelIdReq : public RWBaseRequest {
public:
    FND_CREATE(KXReportPushChannelIdReq)
    KXReportPushChannelIdReq();
    std::optional<std::string> user_id, channelid, baidu_user_id, channelid_type;
    fnd::Value* getJsonDictionary() override;
};

class KXGetWebLinkResponse : public RWBaseResponse {
public:
    FND_CREATE(KXGetWebLinkResponse)
    std::optional<std::string> link, infoStr;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// An information page's address or text on the mall portal, by type (1 to 7).
class KXGetWebLinkRequest : public RWBaseRequest {
public:
    FND_CREATE(KXGetWebLinkRequest)
    KXGetWebLinkRequest();
    int32_t type = 0;  // set through setType, which also sets the address
    std::optional<std::string> cardNum;
    void setType(int32_t t);
    // The address of the type ("" for unknown types).
    std::string computedInterfaceURL() const;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
