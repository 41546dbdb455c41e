#pragma once
#include "kit/PlaceholderScreen.h"

// The quantity-discount page; stands in until its page lands.
class KXTheMoreTheCheaperViewController : public PlaceholderScreen {
    FND_CREATE(KXTheMoreTheCheaperViewController)
public:
    KXTheMoreTheCheaperViewController() : PlaceholderScreen("越买越省") {}
};
