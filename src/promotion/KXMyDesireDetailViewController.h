#pragma once
#include <cstdint>

#include "kit/PlaceholderScreen.h"

// The wish detail screen; loads the wish named by desireId itself.
class KXMyDesireDetailViewController : public PlaceholderScreen {
    FND_CREATE(KXMyDesireDetailViewController)
public:
    KXMyDesireDetailViewController() : PlaceholderScreen("心愿详情") {}
    int64_t desireId = 0;
};
