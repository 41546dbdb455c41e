#pragma once
#include "sandbox/lib/mall/MallState.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

class Catalogue;

// After-sale case statuses and line statuses, as the gateway reports them.
namespace casestatus {
constexpr int kCancelled = -10;
constexpr int kSubmitted = 10;
constexpr int kApproved = 20;
constexpr int kRejected = 21;
constexpr int kRefundApplied = 30;
constexpr int kRefunded = 40;
constexpr int kCompleted = 50;
constexpr int kServiceStepIn = 60;

constexpr int kLineStays = 0;     // nothing to send back
constexpr int kLineSendBack = 1;  // the goods go back to the seller
constexpr int kLineSent = 2;      // the parcel is registered
constexpr int kLineReceived = 3;  // the seller has the goods

std::string showText(int status);
// What the member does with the goods at this step of a case of this kind.
std::string lineShowText(int lineStatus, int kind, int status);
}  // namespace casestatus

// What a refunded case gave back to the payer of its order.
struct CaseRefund {
    Cents walletCents = 0, cardCents = 0;  // card: the outside payment the order was paid with
    std::int64_t coupons = 0;
};
// Gives back once under `key` (the case's code) the share of `cents` and `coupons` of the mall order
// with that main or child code; nothing when the payment server holds no paid order for it.
using CaseRefunder = std::function<std::optional<CaseRefund>(const std::string& key, const std::string& orderCode,
                                                             Cents cents, std::int64_t coupons)>;

// After a refund of pieces of the child order `childCode`: once every piece went back the order is
// closed, and the freight of one that never left the store goes back to the payer too, in the same
// step as the last piece's refund. Without a refunder (no money moves) the order stays as it is.
void closeWhenRefundedWhole(MallState& state, const CaseRefunder& refunder, const std::string& childCode);
// The key that freight goes back under, as the order's refunds list it ("YF" and the child's code).
std::string freightRefundKey(const std::string& childCode);

// One evidence picture kept with a case.
struct CaseProof {
    std::int64_t proofId = 0;
    std::string createdAt;
    std::string name;  // what its address is made of: random, so no one reaches a picture by counting
};

// One registered return parcel.
struct CaseParcel {
    std::string deliveryName, deliveryCode, deliveryNo;
    Cents freight = 0;
    std::string createdAt;
};

// What the member filled in for a case.
struct CaseContact {
    std::string name, mobile, provinceCode, provinceName, cityCode, cityName, regionCode, regionName, address, postcode;
};

// One case of one order line, as the sandbox keeps it.
struct CaseRow {
    std::int64_t caseId = 0;
    std::string memberId;
    int kind = 0;  // 1 return, 2 quick refund, 3 exchange
    int status = 0;
    int lineStatus = 0;
    std::int64_t quantity = 0;
    std::string remark;
    CaseContact contact;
    std::vector<CaseProof> proofs;
    std::vector<CaseParcel> parcels;
    std::string createdAt, updatedAt;
    bool deleted = false;
    std::optional<CaseRefund> refund;  // what went back when it was refunded
    // The order line and its order.
    OrderLineRow line;
    std::string orderCode, storeId, storeName;

    std::string code() const { return "RF" + std::to_string(caseId); }
    std::string lineCode() const { return std::to_string(caseId * 10 + 1); }
};

// What an application or an update asks for.
struct CaseRequest {
    std::string orderCode, orderItemId, returnFlowCode, returnFlowDetailId;
    int kind = 0;
    std::int64_t quantity = 0;
    std::string remark;
    CaseContact contact;
    std::vector<std::string> photos;       // JPEG bytes
    std::vector<std::int64_t> dropProofs;  // ids of earlier pictures to delete
};

// How a case action ended: the case, or a refusal with its status and code for the member.
struct CaseOutcome {
    std::optional<CaseRow> row;
    std::string status = "200";
    std::string code;
    std::string message;
    bool done() const { return row.has_value(); }
};

// The after-sale cases of the sandbox mall, kept in the mall state's database beside the order
// lines they name. Every check a real server makes is here: the member owns the order line, the
// order's status allows the kind, the quantity is still returnable, the case's status allows the
// action. Amounts come from the order lines, never from a client.
class AfterSaleCases {
public:
    AfterSaleCases(MallState& state, const Catalogue& catalogue, std::function<std::string()> now);
    // How a refunded case moves money; without one a refund only changes the status.
    void refundWith(CaseRefunder refunder) { refunder_ = std::move(refunder); }

    // The member's cases of a kind, newest first, without deleted ones.
    std::vector<CaseRow> list(const std::string& memberId, int kind) const;
    std::optional<CaseRow> byCode(const std::string& memberId, const std::string& code) const;

    CaseOutcome apply(const std::string& memberId, const CaseRequest& request);
    CaseOutcome update(const std::string& memberId, const CaseRequest& request);
    CaseOutcome cancel(const std::string& memberId, const std::string& code);
    CaseOutcome remove(const std::string& memberId, const std::string& code);
    CaseOutcome addParcel(const std::string& memberId, const std::string& lineCode, const CaseParcel& parcel);

    // What the merchant and the platform do (tests, walks): "approve", "refuse", "receive", "refund",
    // "complete", "service". No code: the newest case of any member that the move fits.
    CaseOutcome move(const std::optional<std::string>& code, const std::string& step);

    // A picture by its name, while it is not deleted; nothing for a member (when one asks) whose
    // case it is not.
    std::optional<std::string> proofBytes(const std::string& name, const std::string& memberId = "") const;

    // The express companies a parcel may be registered with.
    static const nlohmann::ordered_json& companies();

private:
    CaseOutcome applyHeld(const std::string& memberId, const CaseRequest& request);
    CaseOutcome updateHeld(const std::string& memberId, const CaseRequest& request);
    std::optional<CaseRow> load(std::int64_t caseId) const;
    void save(const CaseRow& row);
    std::vector<std::int64_t> ids(const char* sql, const std::function<void(void*)>& bind) const;
    std::int64_t storeProof(std::int64_t caseId, const std::string& bytes);
    CaseOutcome refuse(const std::string& status, const std::string& message, const std::string& code = "") const;

    MallState& state_;
    const Catalogue& catalogue_;
    std::function<std::string()> now_;
    CaseRefunder refunder_;
    mutable TablesOnUse tables_;
};

}  // namespace sandbox
