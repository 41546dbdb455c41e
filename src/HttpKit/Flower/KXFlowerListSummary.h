#pragma once
#include <optional>
#include <string>

#include "HttpKit/Product/KXProductListSummary.h"

// A flower shop entry of a product list. Stands in until the flower shop lands: only the key
// that tells it apart.
class KXFlowerListSummary : public KXProductListSummary {
    FND_CREATE(KXFlowerListSummary)
public:
    std::optional<std::string> flowerLanguage;

protected:
    void readFields(httpkit::ModelReader& r) override;
};
