/*
 * Declares the request for a claim's detail and the response its getResponseWithInfo() builds from
 * the reply.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXIndemnityinfo.h"
#include "core/RWBaseRequest.h"

class KXCheckIndemnetifyDetailResq : public RWBaseResponse {
public:
    FND_CREATE(KXCheckIndemnetifyDetailResq)
    std::shared_ptr<KXIndemnityinfo> indemnityInfo;  // from "data" when a non-empty dictionary
    // Callers must check indemnityInfo for null afterwards, since a reply can parse without
    // carrying a claim.
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// The detail of one price-guarantee claim.
class KXCheckIndemnetifyDetailReq : public RWBaseRequest {
public:
    FND_CREATE(KXCheckIndemnetifyDetailReq)
    KXCheckIndemnetifyDetailReq();
    // Set both before sending; they travel as "guijiupeiId" and "userId".
    std::optional<std::string> indemntify_id, user_id;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
