#pragma once
#include <memory>
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// Stands in for the mall order detail until that screen lands and replaces it: the claim form
// returns to it.
class KXMallOrderDetailViewController : public PlaceholderScreen {
    FND_CREATE(KXMallOrderDetailViewController)
public:
    KXMallOrderDetailViewController() : PlaceholderScreen("订单详情") {}
    std::optional<std::string> orderCode;
    std::string openedWith() const override { return orderCode.value_or(""); }
};
