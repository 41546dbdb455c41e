/*
 * Maps an after-sale case from the server and derives from it what the member reads and may do.
 * fromJson fills the case and its lines; the text and action functions then work on that model
 * without changing it. Both switch on the case status, and some branches also depend on the status
 * of the first line, which tells whether goods travel back. A status outside the tables gives an
 * empty text and no actions.
 */
#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"

#include "HttpKit/HttpKitSupport.h"
#include "platform/foundation/Value.h"

int64_t KXMallAfterSaleInfo::statusValue() const { return status ? fnd::longLongValue(*status) : 0; }
int64_t KXMallAfterSaleInfo::operationTypeValue() const {
    return operationType ? fnd::longLongValue(*operationType) : 0;
}

// With a province and a city present but no region name, the result is just those two run
// together; with none present it is empty.
std::string KXMallAfterSaleInfo::fullRegion() const {
    std::string out;
    for (const auto* part : {&contactProvinceName, &contactCityName, &contactRegionName})
        if (*part) out += **part;
    return out;
}

// A line that fails to map is not added and is reported to the reader, whose state at the end
// decides whether the case is returned or null.
std::shared_ptr<KXMallAfterSaleInfo> KXMallAfterSaleInfo::fromJson(const fnd::Value& dict) {
    httpkit::ModelReader r(dict);
    auto c = create();
    r.text("returnFlowCode", c->returnFlowCode);
    r.text("orderCode", c->orderCode);
    r.text("status", c->status);
    r.text("statusShowName", c->statusShowName);
    r.text("buyerId", c->buyerId);
    r.text("buyerName", c->buyerName);
    r.text("contactName", c->contactName);
    r.text("contactMobile", c->contactMobile);
    r.text("contactProvinceCode", c->contactProvinceCode);
    r.text("contactProvinceName", c->contactProvinceName);
    r.text("contactCityCode", c->contactCityCode);
    r.text("contactCityName", c->contactCityName);
    r.text("contactRegionCode", c->contactRegionCode);
    r.text("contactRegionName", c->contactRegionName);
    r.text("contactAddress", c->contactAddress);
    r.text("contactPostcode", c->contactPostcode);
    r.text("creator", c->creator);
    r.text("createTime", c->createTime);
    r.text("updateTime", c->updateTime);
    r.text("storeCode", c->storeCode);
    r.text("storeName", c->storeName);
    r.text("supplierCode", c->supplierCode);
    r.text("supplierName", c->supplierName);
    r.text("operationType", c->operationType);
    r.text("operationTypeName", c->operationTypeName);
    r.text("receiverContactMobile", c->receiverContactMobile);
    r.list("mallReturnFlowDetailDTOList", [&c](const fnd::Value& e) {
        auto line = KXMallAfterSaleDetailInfo::fromJson(e);
        if (line) c->detailInfo.push_back(line);
        return line != nullptr;
    });
    return r.ok() ? c : nullptr;
}

namespace {
// Looks at the first line only; a case without lines, or whose line has no status, counts as
// having nothing to send back.
bool goodsGoBack(const KXMallAfterSaleInfo& info) {
    auto line = info.useDetail();
    return line && line->statusValue() == 1;
}
}  // namespace

std::string afterSaleProgressText(const KXMallAfterSaleInfo& info) {
    using namespace aftersalestatus;
    switch (info.statusValue()) {
        case kCancelled:
            return "您的售后申请已取消。";
        case kSubmitted:
            return "您的售后申请已提交，请耐心等待客服审核。";
        case kApproved:
            // The same test decides the parcel button in afterSaleActions, so the request to send
            // the goods and the means to register them appear together.
            return goodsGoBack(info) ? "您的售后申请已审核通过，请将商品寄回。" : "您的售后申请已审核通过。";
        case kRejected:
            return "您的售后申请审核不通过，若有疑问请<a>联系客服</a>。";
        case kRefundApplied:
            return "已申请退款, 请耐心等待。";
        case kRefunded:
            return "您的售后申请已经退款。";
        // Two statuses share this wording, but afterSaleActions offers deletion for kCompleted
        // alone; kFinished gets no action there.
        case kFinished:
        case kCompleted:
            return "您的售后服务已完成。";
        case kServiceStepIn:
            return "平台客服已介入，请耐心等待处理。";
        default:
            return "";
    }
}

// The order of each list is the order on screen, starting from the right: for kSubmitted, modify
// is rightmost and cancel stands to its left.
std::vector<AfterSaleAction> afterSaleActions(const KXMallAfterSaleInfo& info) {
    using namespace aftersalestatus;
    using namespace aftersaleaction;
    const AfterSaleAction modify{kModify, "修改"}, cancel{kCancel, "取消申请"}, parcel{kRegisterParcel, "登记快递"},
        remove{kDelete, "删除售后单"};
    const bool back = goodsGoBack(info);
    switch (info.statusValue()) {
        case kSubmitted:
            return {modify, cancel};
        case kApproved:
            // Case status "20" with first line status "1" gives register parcel and cancel; with
            // any other line status the list is empty.
            return back ? std::vector<AfterSaleAction>{parcel, cancel} : std::vector<AfterSaleAction>{};
        case kRejected:
            return back ? std::vector<AfterSaleAction>{cancel} : std::vector<AfterSaleAction>{};
        case kRefundApplied:
        case kRefunded:
            return back ? std::vector<AfterSaleAction>{parcel} : std::vector<AfterSaleAction>{};
        case kCompleted:
        case kCancelled:
            return {remove};
        // Also reached by kFinished, kServiceStepIn and a case without a status, which reads as 0.
        default:
            return {};
    }
}

std::string afterSaleKindName(int64_t operationType) {
    switch (operationType) {
        case 1:
            return "退货";
        case 2:
            return "闪电退";
        case 3:
            return "换货";
        default:
            return "";
    }
}
