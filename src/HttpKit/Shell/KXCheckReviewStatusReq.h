/*
 * Declares the review status query and the reply that holds its answer.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// Whether this version is under store review (lucky-draw host).
class KXCheckReviewStatusResp : public RWBaseResponse {
public:
    FND_CREATE(KXCheckReviewStatusResp)
    std::optional<std::string> version;
    // 0 also stands for a time the reply didn't give.
    double startTime = 0, endTime = 0;
    // Stays false when the reply has no data dictionary, so false alone doesn't prove that a
    // status came.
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
