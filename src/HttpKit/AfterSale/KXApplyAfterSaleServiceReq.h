#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "platform/gfx/Image.h"

class KXAfterSaleServiceResponse : public RWBaseResponse {
public:
    FND_CREATE(KXAfterSaleServiceResponse)
};

// Applies for an after-sale case on one order line, or modifies one (isUpdate), with photos.
// Its fields travel as top-level form fields beside the envelope; photos as "uploadfile" parts.
class KXApplyAfterSaleServiceReq : public RWBaseRequest {
public:
    FND_CREATE(KXApplyAfterSaleServiceReq)
    KXApplyAfterSaleServiceReq();
    std::optional<std::string> contactName, contactMobile, orderCode;  // sent when not empty
    int64_t operationType = 0;                                         // sent when not 0
    // Sent when set, even empty.
    std::optional<std::string> contactProvinceCode, contactCityCode, contactRegionCode, contactPostCode, contactAddress,
        returnFlowCode;
    // The one line of "mallReturnFlowDetailPOList".
    std::optional<std::string> orderItemId;
    int64_t quantity = 0;
    std::optional<std::string> remark;
    std::optional<std::string> returnFlowDetailId;  // modify only
    std::optional<std::string> delProofId;          // proof ids to delete, joined by ","
    std::vector<gfx::Image> thumbPicArray;
    bool isUpdate = false;
    // The mode and with it the address: the update path when set, else the application path.
    void setIsUpdate(bool update);

    fnd::Value* getJsonDictionary() override;
    std::shared_ptr<RWBaseResponse> getResponseWithInfo(const fnd::Value& dict) override;
};
