#pragma once
#include <string>

#include "kit/PlaceholderScreen.h"

// The taxi hailing page, loaded from its interface file.
class KXCallTaxiViewController : public PlaceholderScreen {
    FND_CREATE(KXCallTaxiViewController)
public:
    KXCallTaxiViewController() : PlaceholderScreen("打车") {}
    explicit KXCallTaxiViewController(const std::string& nibName) : PlaceholderScreen("打车"), nibName(nibName) {}
    std::string nibName;
};
