#pragma once
#include <optional>
#include <string>

#include "core/RWBaseRequest.h"

// The refund and change conditions of one cabin, prepared for display; never sent.
class KXFlightRTRules : public RWBaseRequest, public RWResponseResolve {
    FND_CREATE(KXFlightRTRules)
public:
    std::optional<std::string> Airline, Cabin, ChangeSdate, ChangeEdate, RefundSdate, RefundEdate;
    std::optional<std::string> Change, Refund, Remark;

    void initWithDataInfo(const fnd::Value& info) override;

    // The drawn height of each text (12-point system font, 270 points scaled, at most 600), kept
    // once above 0; an empty text gives what is stored (0) and stores nothing.
    double changeHeight();
    double refundHeight();
    double remarkHeight();
    void setChangeHeight(double h) { changeHeight_ = h; }
    void setRefundHeight(double h) { refundHeight_ = h; }
    void setRemarkHeight(double h) { remarkHeight_ = h; }

private:
    double changeHeight_ = 0, refundHeight_ = 0, remarkHeight_ = 0;
};
