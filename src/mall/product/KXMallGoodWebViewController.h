#pragma once
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// The mall's web page of a link; stands in until the product web pages land.
class KXMallGoodWebViewController : public PlaceholderScreen {
    FND_CREATE(KXMallGoodWebViewController)
public:
    KXMallGoodWebViewController() : PlaceholderScreen("网页") {}
    std::optional<std::string> linkUrl;

protected:
    std::string openedWith() const override { return linkUrl.value_or(""); }
};
