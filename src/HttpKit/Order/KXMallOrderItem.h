#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXMallGoodCommentInfo.h"
#include "core/RWBaseResponse.h"

// One line of a mall order: the product and SKU bought, its prices, and what the member may
// still do with it (comment, after-sale, price-guarantee claim).
class KXMallOrderItem : public fnd::Object, public RWResponseResolve {
public:
    FND_CREATE(KXMallOrderItem)
    std::optional<std::string> businessType;
    std::optional<std::string> orderItemId;
    std::optional<std::string> orderId;
    std::optional<std::string> price;   // unit price, yuan
    std::optional<std::string> points;  // unit cash coupons
    int32_t isEvaluable = 0;            // 0 not commentable, 1 comment, 2 follow-up, 3 commented
    std::optional<std::string> productId;
    std::optional<std::string> productCode;  // opens the product detail
    std::optional<std::string> productName;
    std::optional<std::string> productSKUCode;
    std::optional<std::string> attributesText;  // the attribute line, e.g. "颜色: 曜石黑"
    std::optional<std::string> marketingPrice;
    std::optional<std::string> pictureBigUrl;
    std::optional<std::string> pictureSmallUrl;
    std::optional<std::string> pictureMiddleUrl;
    std::optional<std::string> thumbnailPicUrl;
    std::optional<std::string> sellerCode;
    std::optional<std::string> storeDeliveryId;
    std::optional<std::string> storeDeliveryName;
    std::optional<std::string> storeDeliveryFee;
    int64_t returnable = 0;  // 1: the older return form applies
    std::optional<std::string> returnId;
    bool isCanApplyReturn = false;
    bool isCanApplyAfterSale = false;
    bool isCanApplyExchange = false;
    bool isCanApplyLightReturn = false;
    int64_t returnableQuantity = 0;
    std::optional<std::string> guijiupeiId;
    std::shared_ptr<KXMallGoodCommentInfo> commentInfo;  // from the first element of "evaluationPOList"
    int64_t quantity = 0;

    // Price-guarantee state: 2 whenever a claim id (above 0) exists, else the stored value
    // (0 no claim possible, 1 a claim may be made, 2 a claim exists).
    int32_t isCanApplyGuijiupei() const;
    void setIsCanApplyGuijiupei(int32_t state) { isCanApplyGuijiupei_ = state; }

    // The gateway form, keys of the field names (the plural attribute key for attributesText).
    static std::shared_ptr<KXMallOrderItem> initWithDictionary(const fnd::Value& dict);
    // The portal form of the older return records ("goods_image", "rec_id", "goods_name" ...).
    void initWithDataInfo(const fnd::Value& info) override;
    static std::shared_ptr<KXMallOrderItem> withDataInfo(const fnd::Value& info);

private:
    int32_t isCanApplyGuijiupei_ = 0;
};
