#pragma once
#include "core/Constants.h"
#include "kit/PlaceholderScreen.h"
#include "platform/foundation/UserDefaults.h"

// The red-packet home; stands in until its feature lands.
class KXRedpacketsHomeViewController : public PlaceholderScreen {
    FND_CREATE(KXRedpacketsHomeViewController)
public:
    KXRedpacketsHomeViewController() : PlaceholderScreen("现金券红包") {}

    // Once opened, the mine tab's red-packet dot follows the count of new packets only.
    void viewDidLoad() override {
        PlaceholderScreen::viewDidLoad();
        fnd::UserDefaults::standard().setBool(kIsShowRedpacket, true);
    }
};
