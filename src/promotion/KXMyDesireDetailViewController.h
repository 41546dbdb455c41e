#pragma once
#include <cstdint>

#include "shell/KXPlaceholderScreen.h"

// The wish detail screen; loads the wish named by desireId itself.
class KXMyDesireDetailViewController : public KXPlaceholderScreen {
    FND_CREATE(KXMyDesireDetailViewController)
public:
    KXMyDesireDetailViewController() : KXPlaceholderScreen("心愿详情") {}
    int64_t desireId = 0;
};
