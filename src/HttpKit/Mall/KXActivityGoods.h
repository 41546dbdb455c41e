#pragma once
#include <optional>
#include <string>

#include "HttpKit/Product/KXProductListSummary.h"
#include "core/Money.h"

// A product of an activity: the list entry with the reference price and the discount beside it.
class KXActivityGoods : public KXProductListSummary {
    FND_CREATE(KXActivityGoods)
public:
    std::optional<Money> marketPrice;     // the network reference price, exact
    std::optional<std::string> discount;  // the discount as decimal text

protected:
    void readFields(httpkit::ModelReader& r) override;
};
