#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductSKU.h"

// The base of every product detail: mall, hotel, flight and flower details derive from it.
class KXProductDetailSummary : public fnd::Object {
    FND_CREATE(KXProductDetailSummary)
public:
    KXProductDetailSummary() = default;

    std::optional<std::string> businessType, productId, productCode, productName, productEnName;
    std::optional<std::string> attributeName1;                   // caption of the first SKU attribute (the colour, say)
    std::optional<std::string> attributeName2;                   // caption of the second (the size, say)
    std::vector<std::shared_ptr<KXProductSKU>> productSKUArray;  // in reply order

    virtual void readFields(httpkit::ModelReader& r);

protected:
    // The SKU record of one element; hotel and flight details make their own kinds.
    virtual std::shared_ptr<KXProductSKU> makeSKU() { return KXProductSKU::create(); }
};
