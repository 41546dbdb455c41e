#pragma once
#include <cstdint>

#include <string>

#include "kit/PlaceholderScreen.h"

// The address book; stands in until its feature lands.
class KXDeliveryAddressViewController : public PlaceholderScreen {
    FND_CREATE(KXDeliveryAddressViewController)
public:
    KXDeliveryAddressViewController() : PlaceholderScreen("管理地址") {}
    int64_t type = 0;  // 2 manages the addresses (nothing is picked)

protected:
    std::string openedWith() const override { return "type=" + std::to_string(type); }
};
