#include <functional>
#include <memory>
#include <string>

#include "account/KXCheckInsuranceViewController.h"
#include "core/KXUserInfo.h"
#include "insurance/KXInsuranceViewController.h"
#include "insurance/Screens.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/ScreenNames.h"
#include "kit/ScreenRegistry.h"
#include "payment/KXPaymentViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"
#include "support/AppTestEnv.h"

// "会员续费": a paid member's renewal with the gift insurance, to the cashier and back into the record.
class MembershipRenewalTest : public AppTestEnv {
protected:
    static constexpr const char* kUpgradePath = "/order/memberUpgrade.action";
    static constexpr const char* kTypesPath = "/insurance/getInsuranceTypeList.action";

    std::shared_ptr<KXInsuranceViewController> open(const char* member) {
        signIn(member);
        registerInsuranceScreens();
        show(KXMallViewBaseController::create());
        auto page =
            std::dynamic_pointer_cast<KXInsuranceViewController>(ScreenRegistry::shared().make(screens::kInsurance));
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        nav->pushViewController(page, false);
        EXPECT_TRUE(untilSettled([&] { return loadingDone(); }));
        return page;
    }
    bool shows(const std::string& text) { return driver().drawnTextFault(text).empty(); }
    // Reads the type's terms to the end and comes back.
    void readTerms() {
        ASSERT_TRUE(tapId("renewal.terms"));
        ASSERT_TRUE(untilSettled([&] { return top<KXCheckInsuranceViewController>() != nullptr; }));
        auto terms = top<KXCheckInsuranceViewController>();
        ASSERT_TRUE(untilSettled([&] { return !terms->webView->isLoading() && loadingDone(); }));
        auto& web = *terms->webView;
        double h = web.bounds().height();
        web.setContentSize({web.bounds().width(), 2 * h});
        driver().scroll(web, 0, h * 0.9);
        driver().scroll(web, 0, h * 0.9);
        EXPECT_TRUE(terms->isAgree);
        nav->popViewController(false);
        driver().wait(0.5);
    }
};

TEST_F(MembershipRenewalTest, APaidMemberRenewsWithTheTermsReadAndTheRecordTakesTheRenewal) {
    auto page = open("100861");
    ASSERT_TRUE(page);
    EXPECT_TRUE(shows("会员续费"));
    EXPECT_TRUE(shows("99.00元+200现金券"));
    EXPECT_TRUE(shows("会员意外险"));
    EXPECT_FALSE(page->renewBtn->isEnabled());
    // An authenticated member's person rows and a type without a number are locked.
    EXPECT_FALSE(page->rowIsOpen({0, 0}));
    EXPECT_FALSE(page->rowIsOpen({1, 0}));
    // The terms are those of the member's own gift type, not of every type.
    ASSERT_TRUE(tapId("renewal.terms"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCheckInsuranceViewController>() != nullptr; }));
    auto terms = top<KXCheckInsuranceViewController>();
    ASSERT_TRUE(untilSettled([&] { return !terms->webView->isLoading() && loadingDone(); }));
    const std::string& termsPage = terms->webView->html();
    for (const char* text : {"会员意外伤害保险条款", "会员有效期内意外身故及伤残最高赔付50万元。"})
        EXPECT_NE(termsPage.find(text), std::string::npos) << text;
    for (const char* text : {"平安意外伤害保险条款", "人寿交通出行保险条款"})
        EXPECT_EQ(termsPage.find(text), std::string::npos) << text;
    // All of it in view, unscrolled.
    EXPECT_LE(terms->webView->contentHeight(), terms->webView->bounds().height());
    nav->popViewController(false);
    driver().wait(0.5);
    readTerms();
    EXPECT_TRUE(page->checkBox->isSelected());
    EXPECT_TRUE(page->renewBtn->isEnabled());

    ASSERT_TRUE(driver().tap(*page->renewBtn));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    auto cashier = top<KXPaymentViewController>();
    // The sandbox prices the renewal from the member's policy.
    EXPECT_EQ(cashier->amountMoney.text(), "99.00");
    EXPECT_EQ(cashier->type, 7);
    EXPECT_EQ(sent(kUpgradePath, "orderType"), "5");
    EXPECT_EQ(sent(kUpgradePath, "policyType"), "GIFT01");
    EXPECT_EQ(cashier->alipayOrder->productDescription, "【锦葵坊】会员续费: " + cashier->orderCode);

    cashier->payCallback(true);
    driver().wait(0.5);
    EXPECT_EQ(alertMessage(), "恭喜续保成功！");
    closeAlert();
    ASSERT_TRUE(untilSettled([&] { return nav->viewControllers().size() == 1; }));
    auto stored = KXUserInfo::getUserInfo();
    ASSERT_TRUE(stored && stored->insurancePolicy);
    EXPECT_EQ(stored->insurancePolicy->insuranceTypeCode, "GIFT01");
    EXPECT_EQ(stored->insurancePolicy->insuranceTypeName, "会员意外险");
    EXPECT_EQ(stored->certificateNumber, "440304198503123214");
    EXPECT_EQ(stored->realName, "张伟");
}

TEST_F(MembershipRenewalTest, TheChecksRunInTheirOrderAndAPickedTypeOpensItsTerms) {
    auto page = open("200501");
    ASSERT_TRUE(page);
    // No policy yet: the type row is open and the agreement waits for a type.
    EXPECT_TRUE(page->rowIsOpen({1, 0}));
    EXPECT_FALSE(page->checkBox->isEnabled());
    ASSERT_TRUE(tapId("renewal.1.0"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kTypesPath) == 1 && loadingDone(); }));
    EXPECT_EQ(sent(kTypesPath, "data"), R"({"applicationType":"4"})");
    ASSERT_TRUE(driver().tap(*page->pickerView->doneButton()));
    driver().wait(0.5);
    EXPECT_EQ(page->insuranceTypeCode, "PA001");
    EXPECT_TRUE(shows("平安意外险"));
    EXPECT_TRUE(page->checkBox->isEnabled());
    ASSERT_TRUE(driver().tap(*page->checkBox));
    EXPECT_TRUE(page->renewBtn->isEnabled());

    struct Case {
        const char *name, *number, *code, *message;
    };
    for (const Case& c :
         {Case{" \t ", "440304198503123214", "01", "请输入姓名"}, Case{"王芳", "", "01", "请输入证件号码"},
          Case{"王芳", "440304198503123215", "01", "请输入合法的身份证号"}}) {
        page->realName = c.name;
        page->idCardNum = c.number;
        page->idCardCode = c.code;
        ASSERT_TRUE(driver().tap(*page->renewBtn));
        EXPECT_EQ(alertMessage(), c.message) << c.name << c.number;
        closeAlert();
    }
    EXPECT_EQ(requestCount(kUpgradePath), 0u);
    // A refused renewal shows the server's message and stays.
    server->script(kUpgradePath, sandbox::Scripted::reply("300", "续费暂停，请稍后再试"));
    page->idCardNum = "440304198503123214";
    ASSERT_TRUE(driver().tap(*page->renewBtn));
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "续费暂停，请稍后再试");
}

// Each fault of the renewal order: told once (or left to the app's own prompt for -1 and 918),
// nothing left busy, the page stays, and the renewal goes through after.
TEST_F(MembershipRenewalTest, ARenewalFaultIsToldAndTheRenewalGoesThroughAfter) {
    auto page = open("100861");
    ASSERT_TRUE(page);
    readTerms();
    struct RenewalFault {
        const char* name;
        std::function<sandbox::Scripted()> script;
        const char* said;  // the alert's message; "" for none
    };
    const RenewalFault faults[] = {
        {"500", [] { return sandbox::Scripted::http(500); }, "服务器请求异常"},
        {"time-out", [this] { return timedOut(kUpgradePath); }, "网络请求出现异常"},
        {"not JSON", [] { return sandbox::Scripted::raw("<html>"); }, "服务器请求异常"},
        {"-1", [] { return sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"); }, ""},
        {"918", [] { return sandbox::Scripted::reply("918", "请升级"); }, ""},
    };
    for (const RenewalFault& f : faults) {
        SCOPED_TRACE(f.name);
        server->script(kUpgradePath, f.script(), 1);
        seam->calls.clear();
        const size_t before = requestCount(kUpgradePath);
        ASSERT_TRUE(driver().tap(*page->renewBtn));
        if (!f.said[0]) {
            // The request layer hands over to the app's prompt, which takes the indicator down.
            ASSERT_TRUE(until([&] { return !seam->calls.empty(); }));
            KXLoadHubView::reset();
        }
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
        endTimeOuts();
        // The timed-out exchange's late answer runs its route (a late renewal places an order and
        // holds coupons): it must be over before the renewal that goes through after.
        ASSERT_TRUE(until([&] { return requestCount(kUpgradePath) > before && server->lateAnswersPending() == 0; }));
        driver().wait(2.5);  // a late reply of the timed-out exchange must change nothing
        EXPECT_EQ(alertShown() ? alertMessage() : std::string(), f.said);
        ui::AlertView::removeAll();
        EXPECT_EQ(top<KXInsuranceViewController>(), page);
        EXPECT_TRUE(page->renewBtn->isEnabled());
    }
    ASSERT_TRUE(driver().tap(*page->renewBtn));
    ASSERT_TRUE(untilSettled([&] { return top<KXPaymentViewController>() != nullptr; }));
    EXPECT_EQ(top<KXPaymentViewController>()->amountMoney.text(), "99.00");
}

// A failed query of the member's policy changes nothing: the page shows the stored policy, with
// nothing left busy and no alert of its own.
TEST_F(MembershipRenewalTest, AFailedPolicyQueryKeepsTheStoredPolicy) {
    const char* path = "/user/queryMemberInsurance.action";
    struct QueryFault {
        const char* name;
        std::function<sandbox::Scripted()> script;
        bool prompt;  // the app's own prompt takes over (-1, 918)
    };
    const QueryFault faults[] = {
        {"500", [] { return sandbox::Scripted::http(500); }, false},
        {"time-out", [&] { return timedOut(path); }, false},
        {"not JSON", [] { return sandbox::Scripted::raw("<html>"); }, false},
        {"status 0", [] { return sandbox::Scripted::reply("0", "系统繁忙"); }, false},
        {"-1", [] { return sandbox::Scripted::reply("-1", "您的账号已在其他设备登录"); }, true},
        {"918", [] { return sandbox::Scripted::reply("918", "请升级"); }, true},
    };
    for (const QueryFault& f : faults) {
        SCOPED_TRACE(f.name);
        server->script(path, f.script(), 1);
        seam->calls.clear();
        signIn("100861");
        registerInsuranceScreens();
        show(KXMallViewBaseController::create());
        auto page =
            std::dynamic_pointer_cast<KXInsuranceViewController>(ScreenRegistry::shared().make(screens::kInsurance));
        ASSERT_TRUE(page);
        nav->pushViewController(page, false);
        if (f.prompt) {
            ASSERT_TRUE(until([&] { return !seam->calls.empty(); }));
            KXLoadHubView::reset();
        }
        ASSERT_TRUE(untilSettled([&] { return loadingDone(); }));
        endTimeOuts();
        driver().wait(2.5);  // a late reply of the timed-out exchange must change nothing
        EXPECT_FALSE(alertShown());
        EXPECT_TRUE(shows("会员意外险"));
        EXPECT_TRUE(shows("99.00元+200现金券"));
        nav.reset();
    }
}
