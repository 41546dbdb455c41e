#pragma once
#include <string>

#include "kit/PlaceholderScreen.h"

// The service-promise page; stands in until its page lands.
class KXProductServiceViewController : public PlaceholderScreen {
    FND_CREATE(KXProductServiceViewController)
public:
    KXProductServiceViewController() : PlaceholderScreen("服务保障") {}
    bool showGuijiupei = false;

protected:
    std::string openedWith() const override { return showGuijiupei ? "showGuijiupei=1" : "showGuijiupei=0"; }
};
