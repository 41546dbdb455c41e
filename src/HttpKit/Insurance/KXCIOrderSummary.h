#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Insurance/KXCIBaseReq.h"

// An order's summary as one row of a list would show it. No screen fills or reads it: the order list
// works on whole order records.
class KXCIOrderSummary : public KXCIRecord {
public:
    static std::shared_ptr<KXCIOrderSummary> create() { return std::make_shared<KXCIOrderSummary>(); }
    std::optional<std::string> plateNumber, orderNumber, productType, orderAmount, currency;

    fnd::Value toDictionary() const override;
    // Nothing when it is no dictionary; texts only.
    static std::shared_ptr<KXCIOrderSummary> fromDictionary(const fnd::Value& dict);
};
