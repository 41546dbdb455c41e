#pragma once
#include <optional>
#include <string>

#include "HttpKit/Product/KXProductListSummary.h"

// A flower shop entry of a product list: a product with its language of flowers (花语).
class KXFlowerListSummary : public KXProductListSummary {
    FND_CREATE(KXFlowerListSummary)
public:
    std::optional<std::string> flowerLanguage;

protected:
    void readFields(httpkit::ModelReader& r) override;
};
