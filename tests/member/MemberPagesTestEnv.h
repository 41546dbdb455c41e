#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "flight/Screens.h"
#include "insurance/Screens.h"
#include "support/AppTestEnv.h"
#include "traveller/Screens.h"

#include "platform/ui/ScrollView.h"

// What the member pages' tests share: opening a page as a signed-in member and scrolling a list to
// its end as a person would.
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
    // Drags the list up until it has ended (`ended`), then twice more to see that nothing more is
    // asked for; returns how many requests went to path meanwhile.
    size_t scrollToEnd(const ui::ScrollView& list, const std::string& path, const std::function<bool()>& idle,
                       const std::function<bool()>& ended) {
        size_t before = requestCount(path);
        for (int i = 0; i < 80 && !ended(); ++i) {
            driver().scroll(list, 0, 400);
            EXPECT_TRUE(untilSettled(idle));
        }
        EXPECT_TRUE(ended());
        size_t atEnd = requestCount(path);
        for (int i = 0; i < 2; ++i) {
            driver().scroll(list, 0, 400);
            EXPECT_TRUE(untilSettled(idle));
        }
        EXPECT_EQ(requestCount(path), atEnd) << "nothing after the end";
        return requestCount(path) - before;
    }
};
