#pragma once
#include "sandbox/lib/mall/AfterSaleCases.h"
#include "sandbox/lib/mall/MallState.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sandbox {

// The older return and exchange cases of the mall portal, kept in the mall state's database beside
// the order lines they name. Statuses 0 review, 1 approved, 2 refused, 3 in progress, 4 exchanging,
// 5 exchanged, 6 goods sent back, 7 refunding, 8 refunded.
struct PortalReturn {
    std::int64_t returnId = 0;
    std::string memberId;
    int type = 0;  // 1 return, 2 exchange
    int status = 0;
    std::int64_t quantity = 0;
    std::string desc, remark;
    std::vector<std::string> photos;  // picture addresses, "{sandbox}" unresolved
    std::string invoiceNo, expressCompany, expressCode;
    double shipTime = 0, created = 0;
    std::string exchangeOrderId, exchangeOrderCode;
    OrderLineRow line;
    std::string orderId, orderCode, storeName;  // the child order the line belongs to
    nlohmann::ordered_json address;             // where the goods go back to
    std::optional<CaseRefund> refund;           // what went back when it was refunded

    std::string code() const { return "TH" + std::to_string(1000000 + returnId); }
};

// How an action ended: the case, or the refusal the member reads.
struct PortalReturnOutcome {
    std::optional<PortalReturn> row;
    int status = 200;
    std::string message;
    bool done() const { return row.has_value(); }
};

class PortalReturns {
public:
    PortalReturns(MallState& state, const Catalogue& catalogue, std::function<double()> now);
    // How a return moved to refunded (8) moves money; without one only the status changes.
    void refundWith(CaseRefunder refunder) { refunder_ = std::move(refunder); }

    // A return (1) or exchange (2) of pieces of a line of the member's received order. The order id
    // names the line's child order or its main order. Photos are JPEG bytes, at most three.
    PortalReturnOutcome apply(const std::string& memberId, const std::string& orderId, int type,
                              const std::string& lineId, std::int64_t quantity, const std::string& desc,
                              const std::vector<std::string>& photos);
    std::optional<PortalReturn> byId(const std::string& memberId, const std::string& returnId) const;
    // The parcel the member sent back; only an approved case takes one.
    PortalReturnOutcome sended(const std::string& memberId, const std::string& returnId, const std::string& expressCode,
                               const std::string& invoiceNo);
    // What the seller and the portal do (tests, walks): any status. Moving an exchange on places its
    // new order.
    PortalReturnOutcome move(std::int64_t returnId, int status, const std::string& remark);
    // A photo by its random name; nothing for a member (when one asks) whose return it is not.
    std::optional<std::string> photoBytes(const std::string& name, const std::string& memberId = "") const;

    // The portal's dictionary of a case, addresses resolved against base.
    nlohmann::ordered_json json(const PortalReturn& r, const std::string& base) const;

private:
    PortalReturnOutcome applyHeld(const std::string& memberId, const std::string& orderId, int type,
                                  const std::string& lineId, std::int64_t quantity, const std::string& desc,
                                  const std::vector<std::string>& photos);
    std::optional<PortalReturn> load(std::int64_t returnId) const;
    void save(PortalReturn& r);
    PortalReturnOutcome refuse(int status, const std::string& message) const;

    MallState& state_;
    const Catalogue& catalogue_;
    std::function<double()> now_;
    CaseRefunder refunder_;
    mutable TablesOnUse tables_;
};

}  // namespace sandbox
