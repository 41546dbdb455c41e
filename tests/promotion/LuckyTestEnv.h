#pragma once
#include <memory>
#include <string>

#include "platform/services/LaunchServices.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "promotion/lucky/KXLuckyCardListViewController.h"
#include "promotion/lucky/KXLuckyDrawViewController.h"
#include "promotion/lucky/KXLuckyHomeViewController.h"
#include "promotion/lucky/KXLuckyResultViewController.h"
#include "promotion/lucky/KXLuckyRuleViewController.h"
#include "sandbox/lib/Scripted.h"
#include "support/AppTestEnv.h"

#include <httplib.h>

// The lucky-draw host's two paths as the sandbox records them.
namespace lucky_paths {
inline constexpr const char* kLottery = "/lottery/lottery";
inline constexpr const char* kShowHand = "/lottery/showHand";
}  // namespace lucky_paths
using namespace lucky_paths;

// 张伟 (100861), a paid member, may draw twice in the sandbox's lottery; 李娜 (100862), not yet one, once.
class LuckyTestEnv : public AppTestEnv {
protected:
    std::shared_ptr<KXLuckyHomeViewController> home;

    void SetUp() override {
        AppTestEnv::SetUp();
        sdk::resetLaunchServices();
    }
    void TearDown() override {
        sdk::resetLaunchServices();
        AppTestEnv::TearDown();
    }

    // Signs the member in and opens the home, waiting for its three loads.
    void openHome(const std::string& memberId = "100861") {
        signIn(memberId);
        home = KXLuckyHomeViewController::create();
        show(home);
        ASSERT_TRUE(
            until([&] { return requestCount(kLottery) >= 2 && requestCount(kShowHand) >= 1 && loadingDone(); }));
        driver().waitIdle();
    }

    // The sandbox's tool: the lottery drawn now rather than at its time.
    void drawTheLottery() {
        httplib::Client web(server->baseUrl());
        auto r = web.Post("/sandbox/lucky/draw");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
    }

    template <class T>
    std::shared_ptr<T> waitTop() {
        std::shared_ptr<T> found;
        EXPECT_TRUE(untilSettled([&] { return (found = top<T>()) != nullptr; })) << typeid(T).name();
        return found;
    }

    // Deals through the home's my-cards button and waits until the dealt cards have all moved.
    std::shared_ptr<KXLuckyDrawViewController> drawFromHome() {
        EXPECT_TRUE(tapId("lucky.mycards"));
        auto draw = waitTop<KXLuckyDrawViewController>();
        if (!draw) return nullptr;
        EXPECT_TRUE(driver().waitUntil([&] {
            return !draw->selectViews.empty() && draw->movesStarted() == draw->selectViews.size() &&
                   driver().isSettled();
        }));
        return draw;
    }

    static bool showsImage(const ui::ImageView& v, const std::string& name) {
        return v.image().sharesPixelsWith(gfx::imageNamed(name));
    }
    std::string labelText(const std::string& testId) {
        auto v = std::dynamic_pointer_cast<ui::Label>(driver().findByTestId(testId));
        return v ? v->text() : std::string("<none>");
    }
    // A deal reply of the host holding these card places.
    static sandbox::Json dealReply(std::initializer_list<int> counts, const char* takeCardTime = "1767229205999") {
        sandbox::Json cards = sandbox::Json::array();
        for (int c : counts) cards.push_back({{"type", c / 13}, {"num", c % 13 + 1}, {"count", c}});
        return {{"status", 200}, {"data", {{"takeCardTime", takeCardTime}, {"cards", cards}}}};
    }
    size_t soundsPlayed(const std::string& file) {
        size_t n = 0;
        for (const auto& e : sdk::ServiceLog::entries())
            if (e == "sound.create " + file) ++n;
        return n;
    }
};
