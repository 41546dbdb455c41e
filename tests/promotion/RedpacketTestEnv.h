#pragma once
#include <memory>
#include <string>

#include "platform/services/AddressBook.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "promotion/KXRedpacketsHomeViewController.h"
#include "promotion/redpacket/KXRPCompleteAnimationView.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"

// The portal's red-packet paths as the sandbox records them.
namespace rp {
inline constexpr const char* kAdd = "/mall/v2/api/red_packet/red_packet_add";
inline constexpr const char* kReceive = "/mall/v2/api/red_packet/receive_red_packet";
inline constexpr const char* kList = "/mall/v2/api/red_packet/red_packet_list";
inline constexpr const char* kSendList = "/mall/v2/api/red_packet/send_red_packet_list";
inline constexpr const char* kDetail = "/mall/v2/api/red_packet/new_red_packet_detail";
inline constexpr const char* kCheck = "/mall/v2/api/red_packet/check_is_member";
inline constexpr const char* kUserInfo = "/user/queryUserInfo.action";
}  // namespace rp
using namespace rp;

// A member signed in on the red-packet home: 张伟 (100861, 1250 cash coupons, 13800138000) unless
// the test signs in another. The sandbox's friends: 李娜 100864 (13600136000, 860), 王芳 200501
// (13701012345), 李娜 100862 (13912345678, experience member), 100863 (18612345678, no packets).
class RedpacketTestEnv : public AppTestEnv {
protected:
    std::shared_ptr<KXRedpacketsHomeViewController> home;

    void SetUp() override {
        AppTestEnv::SetUp();
        sdk::AddressBook::resetToDevice();
        KXRPCompleteAnimationView::dismiss();
    }
    void TearDown() override {
        KXRPCompleteAnimationView::dismiss();
        sdk::AddressBook::resetToDevice();
        sdk::SocialService::shared().closeShareSheet();
        AppTestEnv::TearDown();
    }

    void openHome(const std::string& memberId = "100861") {
        signIn(memberId);
        home = KXRedpacketsHomeViewController::create();
        show(home);
    }

    template <class T>
    std::shared_ptr<T> waitTop() {
        std::shared_ptr<T> found;
        EXPECT_TRUE(untilSettled([&] { return (found = top<T>()) != nullptr; })) << typeid(T).name();
        return found;
    }

    // The label showing exactly this text, when one is on screen.
    bool shows(const std::string& text) { return driver().findByText(text) != nullptr; }
    std::string labelText(const std::string& testId) {
        auto v = std::dynamic_pointer_cast<ui::Label>(driver().findByTestId(testId));
        return v ? v->text() : std::string("<none>");
    }
    bool coinsShowing() const { return KXRPCompleteAnimationView::isShowing(); }
    // A packet's password as the portal keeps it (fixture passwords are random).
    std::string storedPassword(const std::string& code) {
        std::string out;
        server->mallState().withDatabase([&](sqlite3* db) {
            sandbox::SqlStatement q(db, "SELECT password FROM rp_packets WHERE code = ?");
            q.bind(1, code);
            if (q.step()) out = q.text(0);
        });
        return out;
    }
    int64_t sandboxPoints(const std::string& memberId) {
        auto r = server->member(memberId);
        return r ? std::stoll((*r)["points"].get<std::string>()) : -1;
    }
};
