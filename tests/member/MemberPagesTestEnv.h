#pragma once
#include <algorithm>

#include "flight/Screens.h"
#include "insurance/Screens.h"
#include "support/AppTestEnv.h"
#include "traveller/Screens.h"

// What the member pages' tests share: opening a page as a signed-in member.
class MemberPagesTestEnv : public AppTestEnv {
protected:
    void SetUp() override {
        AppTestEnv::SetUp();
        // The member pages open the traveller list and the membership renewal by name.
        registerFlightScreens();
        registerTravellerScreens();
        registerInsuranceScreens();
    }
    // A reply the central handler takes (-1, 918): only the shell takes the indicator down, and the
    // tests' seam just records, so this tells whether the app asked for it to go, then clears both.
    bool centralDismissed() {
        bool asked = std::find(seam->calls.begin(), seam->calls.end(), "dismiss") != seam->calls.end();
        KXLoadHubView::reset();
        seam->calls.clear();
        return asked;
    }
};
