#pragma once
#include <string>

#include "shell/KXPlaceholderScreen.h"

// The taxi hailing page, loaded from its interface file.
class KXCallTaxiViewController : public KXPlaceholderScreen {
    FND_CREATE(KXCallTaxiViewController)
public:
    KXCallTaxiViewController() : KXPlaceholderScreen("打车") {}
    explicit KXCallTaxiViewController(const std::string& nibName) : KXPlaceholderScreen("打车"), nibName(nibName) {}
    std::string nibName;
};
