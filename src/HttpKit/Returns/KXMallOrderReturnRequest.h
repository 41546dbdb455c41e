#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "platform/gfx/Image.h"

class KXMallOrderReturnResponse : public RWBaseResponse {
public:
    FND_CREATE(KXMallOrderReturnResponse)
    // The top-level "result" only when it came as a boolean; a number arrives as text and reads false.
    bool result = false;
    void initWithJsonDictionary(const fnd::Value& dict) override;
};

// Applies on the mall portal for the return (1) or exchange (2) of pieces of one order line; the
// fields travel as top-level form fields, the photos as JPEG file parts "attachments[i]".
class KXMallOrderReturnRequest : public RWBaseRequest {
public:
    FND_CREATE(KXMallOrderReturnRequest)
    KXMallOrderReturnRequest();
    std::optional<std::string> order_id;
    int64_t refund_type = 0;
    std::optional<std::string> goods_id;  // the order line's id
    int64_t return_number = 0;
    std::optional<std::string> refund_desc;
    std::vector<gfx::Image> attachments;
    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
