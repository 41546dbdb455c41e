#pragma once
#include <memory>
#include <optional>

#include "HttpKit/Order/KXMallOrderSummary.h"

// An order of the order list: the summary with its refunds as delivered.
class KXMallOrderDetail : public KXMallOrderSummary {
public:
    FND_CREATE(KXMallOrderDetail)
    std::optional<fnd::Value> refoundsList;

    static std::shared_ptr<KXMallOrderDetail> initWithDictionary(const fnd::Value& dict);
};
