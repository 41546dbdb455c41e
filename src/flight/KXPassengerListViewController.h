#pragma once
#include <cstdint>

#include <string>

#include "kit/PlaceholderScreen.h"

// The frequent-traveller list (type 1 manages the member's travellers); stands in until its feature lands.
class KXPassengerListViewController : public PlaceholderScreen {
    FND_CREATE(KXPassengerListViewController)
public:
    KXPassengerListViewController() : PlaceholderScreen("添加旅客") {}
    int64_t type = 0;  // 1 manages the member's travellers

protected:
    std::string openedWith() const override { return "type=" + std::to_string(type); }
};
