#pragma once
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"

// One trace line of a parcel as the carrier reported it.
class KXMallExpressItem : public fnd::Object {
public:
    FND_CREATE(KXMallExpressItem)
    std::optional<std::string> time;  // shown as sent
    std::optional<std::string> city;
    std::optional<std::string> status;
    std::optional<std::string> context;  // what happened

    // The height of `context` in the 14-point system font, wrapped by characters within
    // 280 × 100 points; measured on first read and kept.
    double contentHeight();
    void setContentHeight(double height) { contentHeight_ = height; }

    static std::shared_ptr<KXMallExpressItem> initWithDictionary(const fnd::Value& dict);

private:
    double contentHeight_ = 0;
};
