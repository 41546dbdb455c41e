/*
 * Exercises the form that turns an experience member into an official one, from the filled-in
 * fields to the order at the cashier. SetUp signs in a member and shows a fresh form; the tests
 * then either pick an insurance and agree, or decline, and compare the request the sandbox server
 * received with the cashier screen that opens. Replies can be scripted on the server for one
 * request, which is how the failing paths are reached. Work that answers later is awaited with
 * untilSettled, so a check on the result has to follow such a wait.
 */
#include <algorithm>

#include "support/AppTestEnv.h"

#include "account/CashierHandOver.h"
#include "account/KXCheckInsuranceViewController.h"
#include "account/membership/KXUpdateToOfficialUserViewController.h"
#include "kit/KXNavigationController.h"
#include "payment/KXPaymentViewController.h"
#include "platform/services/ServiceLog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "sandbox/lib/Context.h"
#include "sandbox/lib/Scripted.h"

namespace {
constexpr const char* kUpgradePath = "/order/memberUpgrade.action";
constexpr const char* kPolicyTypesPath = "/insurance/getInsuranceTypeList.action";
}  // namespace

class UpgradeTest : public AppTestEnv {
protected:
    std::shared_ptr<KXUpdateToOfficialUserViewController> upgrade;

    void SetUp() override {
        AppTestEnv::SetUp();
        signIn("100862");  // an experience member
        // Emptied before the form is created, so that the page-view counts below start from zero
        // and hold just this form's entries.
        sdk::ServiceLog::clear();
        upgrade = KXUpdateToOfficialUserViewController::create();
        show(upgrade);
    }

    // Done is tapped without turning the wheel, which takes the row the picker opens on, the first
    // one. The picker counts as open once it has a superview, and the closing second lets it go
    // away before the next tap.
    void pickFirstInsurance() {
        tapText("请选择保险类型");
        ASSERT_TRUE(untilSettled([&] { return upgrade->pickerView->superview() != nullptr; }));
        ASSERT_TRUE(driver().tap(*upgrade->pickerView->doneButton()));
        driver().wait(1);
    }

    // Null as long as another kind of screen is on top, so it serves both as a wait condition and
    // as proof that no hand-over took place.
    std::shared_ptr<KXPaymentViewController> cashier() { return top<KXPaymentViewController>(); }
};

TEST_F(UpgradeTest, InsuredUpgradeHandsTheOrderToTheCashier) {
    EXPECT_EQ(upgrade->title(), "升级");
    EXPECT_TRUE(upgrade->cancelItem);  // the form is the root of its flow
    // The terms belong to an insurance type, so their tick stays disabled until one is chosen; the
    // same button is enabled after the pick.
    EXPECT_FALSE(upgrade->agreeTranscationBtn->isEnabled());
    pickFirstInsurance();
    EXPECT_EQ(upgrade->insuranceTypeName, "平安意外险");
    EXPECT_EQ(upgrade->insuranceTypeCode, "PA001");
    EXPECT_TRUE(upgrade->agreeTranscationBtn->isEnabled());
    EXPECT_EQ(sent(kPolicyTypesPath, "data"), R"({"applicationType":"2"})");

    // The blanks around the name are deliberate: the request further down must carry it trimmed.
    typeInto("请输入真实姓名", "  李娜 ");
    typeInto("请输入证件号码", "11010519491231002X");
    tapText("男");
    driver().tap(*upgrade->agreeActivationBtn);
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    auto c = cashier();
    EXPECT_EQ(c->type, 6);
    // The amount is held in cents: 10000 has to appear as "100.00" in the Alipay order and as
    // ¥100.00 on screen.
    EXPECT_EQ(c->amountMoney.cents(), 10000);
    ASSERT_TRUE(c->alipayOrder);
    EXPECT_EQ(c->alipayOrder->tradeNO, c->orderCode);
    EXPECT_EQ(c->alipayOrder->productName, c->orderCode);
    EXPECT_EQ(c->alipayOrder->amount, "100.00");
    // rfind with position 0 can match at the very start alone, so this is a test for the prefix
    // "UP".
    EXPECT_EQ(c->orderCode.rfind("UP", 0), 0u);
    EXPECT_TRUE(driver().findByText("商品金额:¥100.00"));

    EXPECT_EQ(sent(kUpgradePath, "orderType"), "4");
    EXPECT_EQ(sent(kUpgradePath, "isBuyPolicy"), "1");
    EXPECT_EQ(sent(kUpgradePath, "policyType"), "PA001");
    EXPECT_EQ(sent(kUpgradePath, "realName"), "李娜");
    // The 17th digit of this number is 2, and an even digit there means female, so the "1" shows
    // that the tapped choice is sent and not one read from the number.
    EXPECT_EQ(sent(kUpgradePath, "sex"), "1");  // 男, as a number
    // Taken from the identity number, as no step enters a date: characters 7 to 14 of
    // 11010519491231002X are 19491231, which becomes 1949-12-31.
    EXPECT_EQ(sent(kUpgradePath, "birthday"), "1949-12-31");
    EXPECT_EQ(sent(kUpgradePath, "mobilephone"), "13912345678");
}

TEST_F(UpgradeTest, ThePageViewIsReportedWhileTheFormShows) {
    auto& log = sdk::ServiceLog::entries();
    // log is a reference to the live entries, so each call counts afresh and sees what was added
    // since. An entry has to match as a whole.
    auto count = [&](const std::string& entry) { return std::count(log.begin(), log.end(), entry); };
    EXPECT_EQ(count("analytics.begin PageKXUpdateToOfficialUserViewController"), 1);
    EXPECT_EQ(count("analytics.end PageKXUpdateToOfficialUserViewController"), 0);
    pickFirstInsurance();
    driver().tap(*upgrade->agreeTranscationBtn);  // the terms cover the form
    driver().wait(1);
    EXPECT_EQ(count("analytics.end PageKXUpdateToOfficialUserViewController"), 1);
}

TEST_F(UpgradeTest, TermsTickOpensTheChosenTypesTerms) {
    pickFirstInsurance();
    driver().tap(*upgrade->agreeTranscationBtn);
    driver().wait(0.5);
    auto terms = top<KXCheckInsuranceViewController>();
    ASSERT_TRUE(terms);
    // One tap does two things: it sets the tick and opens the terms.
    EXPECT_TRUE(upgrade->agreeTranscationBtn->isSelected());
    EXPECT_EQ(terms->insuranceProvision, upgrade->insuranceProvision);
    EXPECT_NE(terms->insuranceProvision.find("平安意外伤害保险条款"), std::string::npos);
    // The web view gets its page some time after the screen is on top, hence a wait instead of a
    // plain comparison.
    ASSERT_TRUE(untilSettled([&] { return terms->webView->html() == upgrade->insuranceProvision; }));
}

TEST_F(UpgradeTest, FormChecksRunInOrderBeforeAnythingIsSent) {
    driver().tap(*upgrade->agreeActivationBtn);
    EXPECT_EQ(alertMessage(), "请选择保险类型");
    closeAlert();
    pickFirstInsurance();
    struct Case {
        const char* name;
        const char* id;
        const char* message;
    };
    // Each row passes the checks before its own, which fixes their order: insurance type, name,
    // number present, number valid. Three blanks count as no name. The last number differs from
    // the valid one in its final character alone: the weighted sum of its first 17 digits is 167,
    // and 167 mod 11 is 2, which calls for X and not 1.
    for (const Case& c : {Case{"   ", "11010519491231002X", "真实姓名不能为空"}, Case{"李娜", "", "证件号码不能为空"},
                          Case{"李娜", "110105194912310021", "身份证号码不正确"}}) {
        // The values go straight into the form's fields and the handler is called directly, so no
        // typing or tapping plays a part in the outcome.
        upgrade->userName = c.name;
        upgrade->idNum = c.id;
        upgrade->agreeActivating();
        EXPECT_EQ(alertMessage(), c.message) << c.name << "/" << c.id;
        closeAlert();
    }
    EXPECT_EQ(requestCount(kUpgradePath), 0u);
}

TEST_F(UpgradeTest, DecliningSendsOnlyTheOrderTypeAndNeedsNoForm) {
    tapText("我不需要保险");
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    EXPECT_EQ(sent(kUpgradePath, "orderType"), "4");
    EXPECT_EQ(sent(kUpgradePath, "isBuyPolicy"), "0");
    EXPECT_EQ(sent(kUpgradePath, "userId"), "100862");
    // The form's personal and policy fields must be absent from the request altogether, not sent
    // empty.
    for (const char* key : {"policyType", "realName", "sex", "birthday", "mobilephone", "certificateCode"})
        EXPECT_FALSE(sentHas(kUpgradePath, key)) << key;
}

TEST_F(UpgradeTest, FailuresStopTheHandOverWithAMessage) {
    struct Case {
        sandbox::Scripted script;
        std::string message;
    };
    // Three ways to fail: a successful status whose amount "abc" is no number, a refusal whose own
    // text is shown, and a dropped connection with the general network message.
    const Case cases[] = {
        {sandbox::Scripted::withJson(
             {{"status", "200"}, {"data", {{"orderId", "1"}, {"orderCode", "UPX"}, {"orderActualAmount", "abc"}}}}),
         CashierHandOver::kAmountInvalidMessage},
        {sandbox::Scripted::reply("300", "您已经是正式会员"), "您已经是正式会员"},
        {sandbox::Scripted::drop(), "网络请求出现异常"},
    };
    for (const auto& c : cases) {
        server->script(kUpgradePath, c.script, 1);
        upgrade->dontNeedInsurance();
        ASSERT_TRUE(untilSettled([&] { return alertShown(); })) << c.message;
        EXPECT_EQ(alertMessage(), c.message);
        EXPECT_FALSE(cashier());
        // Loading must have ended after a failure as well, and the next round calls the same form
        // again.
        EXPECT_FALSE(upgrade->isLoading);
        closeAlert();
    }
    // A 918 reply ends the loading without an alert, so the wait is on isLoading; waiting for an
    // alert would run into the timeout.
    server->script(kUpgradePath, sandbox::Scripted::reply("918", "x"), 1);
    upgrade->dontNeedInsurance();
    ASSERT_TRUE(untilSettled([&] { return !upgrade->isLoading; }));
    EXPECT_FALSE(alertShown());
}

TEST_F(UpgradeTest, TheRootFormsCancelIsASmallBlackButtonAfterTheBarsSpaceAndDismisses) {
    auto presenter = ui::ViewController::create();
    show(presenter);
    auto form = KXUpdateToOfficialUserViewController::create();
    // The form is the root of a presented navigation controller here, so there is nothing to pop
    // and cancel has to dismiss the whole presentation.
    presenter->presentViewController(ui::NavigationController::createWithRoot<KXNavigationController>(form), false);
    driver().wait(0.5);
    const auto& items = form->navigationItem()->rightBarButtonItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->kind, ui::BarButtonItem::Kind::FixedSpace);
    EXPECT_EQ(items[0]->width, -10);
    ASSERT_EQ(items[1], form->cancelItem);
    auto button = std::dynamic_pointer_cast<ui::Button>(form->cancelItem->customView);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame().size, gfx::Size(68, 32));
    EXPECT_EQ(button->titleLabel()->font().size, 13);
    EXPECT_EQ(button->titleColorForState(ui::ControlStateBit::Normal), gfx::Color::black());
    // drawnTextFault answers with an empty string when the text is drawn as it should be,
    // otherwise with a description of what is wrong.
    EXPECT_EQ(driver().drawnTextFault("取消"), "");
    ASSERT_TRUE(driver().tap(*button));
    ASSERT_TRUE(untilSettled([&] { return presenter->presentedViewController() == nullptr; }));
}

TEST_F(UpgradeTest, ARealNameMembersNameAndDocumentAreFilledInAndLocked) {
    // An experience member registered under a real name.
    auto record = *server->member("100862");
    record["idAuthentication"] = "1";
    record["realName"] = "张伟";
    record["certificateCode"] = "01";
    record["certificateName"] = "身份证";
    record["certificateNumber"] = "440304198503123214";
    server->members().put(record);
    // Signing in again and building a new form are both needed: the one from SetUp was created
    // before the record carried a real name.
    signIn("100862");
    upgrade = KXUpdateToOfficialUserViewController::create();
    show(upgrade);
    for (const char* text : {"张伟", "440304198503123214", "身份证"})
        EXPECT_EQ(driver().drawnTextFault(text), "") << text;
    for (const char* placeholder : {"请输入真实姓名", "请输入证件号码"}) {
        std::shared_ptr<ui::TextField> field;
        // The fields are found by placeholder, which they keep as a property even when a filled-in
        // text covers it.
        for (auto& f : driver().findAll<ui::TextField>())
            if (f->placeholder == placeholder) field = f;
        ASSERT_TRUE(field) << placeholder;
        EXPECT_FALSE(field->isEnabled()) << placeholder;
    }
    // The document type cannot be changed either.
    const size_t screens = nav->viewControllers().size();
    // Selecting the document row would otherwise open another screen, so an unchanged stack size
    // shows that it is locked.
    upgrade->tableView->userSelectRow({0, 3});
    driver().wait(0.5);
    EXPECT_EQ(nav->viewControllers().size(), screens);
    pickFirstInsurance();
    driver().tap(*upgrade->agreeActivationBtn);
    ASSERT_TRUE(untilSettled([&] { return cashier() != nullptr; })) << alertMessage();
    // Locked fields still have to reach the request, although nothing was typed into them.
    EXPECT_EQ(sent(kUpgradePath, "realName"), "张伟");
    EXPECT_EQ(sent(kUpgradePath, "certificateCode"), "01");
}
