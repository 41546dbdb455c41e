#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXMallAfterSaleDeliver.h"
#include "HttpKit/AfterSale/KXMallAfterSaleProof.h"

// One line of an after-sale case: the order line returned, its amount, the member's description,
// the registered parcels and the evidence pictures.
class KXMallAfterSaleDetailInfo : public fnd::Object {
public:
    FND_CREATE(KXMallAfterSaleDetailInfo)
    std::optional<std::string> returnFlowDetailId, orderItemId, productCode, productName, storeName, specifications,
        thumbnailPicUrl;
    std::optional<std::string> salePrice;  // yuan, shown as the server wrote it
    std::optional<std::string> point;      // cash coupons
    std::optional<std::string> quantity;
    std::optional<std::string> status;  // 1: the goods go back to the seller
    std::optional<std::string> statusShowName, remark, createTime;
    std::vector<std::shared_ptr<KXMallAfterSaleDeliver>> deliverItems;  // "mallReturnDeliveryPOList"
    std::vector<std::shared_ptr<KXMallAfterSaleProof>> proof;           // "mallReturnProofPOList"

    std::shared_ptr<KXMallAfterSaleProof> useProof() const { return proof.empty() ? nullptr : proof.front(); }
    std::shared_ptr<KXMallAfterSaleDeliver> userDeliver() const {
        return deliverItems.empty() ? nullptr : deliverItems.front();
    }
    // The line status as a whole number (0 when absent).
    int64_t statusValue() const;

    static std::shared_ptr<KXMallAfterSaleDetailInfo> fromJson(const fnd::Value& dict);
};
