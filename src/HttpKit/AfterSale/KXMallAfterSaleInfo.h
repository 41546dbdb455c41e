#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXMallAfterSaleDetailInfo.h"

// One after-sale case: a return (1), quick refund (2) or exchange (3) of one mall order line.
// The server drives its status; every screen works on its first line.
class KXMallAfterSaleInfo : public fnd::Object {
public:
    FND_CREATE(KXMallAfterSaleInfo)
    std::optional<std::string> returnFlowCode, orderCode, status, statusShowName, buyerId, buyerName, contactName,
        contactMobile, contactProvinceCode, contactProvinceName, contactCityCode, contactCityName, contactRegionCode,
        contactRegionName, contactAddress, contactPostcode, creator, createTime, updateTime, storeCode, storeName,
        supplierCode, supplierName, operationType, operationTypeName, receiverContactMobile;
    std::vector<std::shared_ptr<KXMallAfterSaleDetailInfo>> detailInfo;  // "mallReturnFlowDetailDTOList"

    std::shared_ptr<KXMallAfterSaleDetailInfo> useDetail() const {
        return detailInfo.empty() ? nullptr : detailInfo.front();
    }
    // The case status and kind as whole numbers (0 when absent).
    int64_t statusValue() const;
    int64_t operationTypeValue() const;
    // The contact region's names joined without separator, each only when present.
    std::string fullRegion() const;

    // Nothing when a value is of the wrong kind (the list replies then skip the record).
    static std::shared_ptr<KXMallAfterSaleInfo> fromJson(const fnd::Value& dict);
};

// Case statuses, as the server reports them.
namespace aftersalestatus {
constexpr int64_t kCancelled = -10;
constexpr int64_t kFinished = 8;
constexpr int64_t kSubmitted = 10;
constexpr int64_t kApproved = 20;
constexpr int64_t kRejected = 21;
constexpr int64_t kRefundApplied = 30;
constexpr int64_t kRefunded = 40;
constexpr int64_t kCompleted = 50;
constexpr int64_t kServiceStepIn = 60;
}  // namespace aftersalestatus

// The member's actions on a case (the tags of the action bar).
namespace aftersaleaction {
constexpr int kModify = 1;
constexpr int kCancel = 2;
constexpr int kRegisterParcel = 3;
constexpr int kDelete = 4;
}  // namespace aftersaleaction

// What the detail shows for a case: the progress text (HTML; "" for a status outside the table)
// and the actions, rightmost first, each with its tag and button text.
std::string afterSaleProgressText(const KXMallAfterSaleInfo& info);
struct AfterSaleAction {
    int tag = 0;
    std::string title;
};
std::vector<AfterSaleAction> afterSaleActions(const KXMallAfterSaleInfo& info);
// The wording of a kind: 1 "退货", 2 "闪电退", 3 "换货", else "".
std::string afterSaleKindName(int64_t operationType);
