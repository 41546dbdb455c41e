#pragma once
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// Stands in for the logistics tracking until the mall orders' feature replaces it.
class KXMallLogisticsTrackViewController : public PlaceholderScreen {
    FND_CREATE(KXMallLogisticsTrackViewController)
public:
    KXMallLogisticsTrackViewController() : PlaceholderScreen("物流跟踪") {}
    std::optional<std::string> orderCode;
    void setOrderCode(const std::string& code) { orderCode = code; }
    std::string openedWith() const override { return orderCode.value_or(""); }
};
