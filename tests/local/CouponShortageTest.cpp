// The coupon-shortage notice of the three local payments that spend cash coupons: paying a merchant
// after consumption, paying a billiards table order and buying sight tickets. An experience member
// is led to the upgrade, any other member to earning coupons.
#include <functional>
#include <memory>
#include <string>

#include "HttpKit/Local/BilliardsTableInfo.h"
#include "HttpKit/Local/BusinessdetailInfo.h"
#include "HttpKit/Local/TravelSightRequest.h"
#include "HttpKit/Local/TravelTicketsListModel.h"
#include "MerchantTestEnv.h"
#include "account/membership/KXExperienceLeakViewController.h"
#include "local/Screens.h"
#include "local/billiards/KXOrderPayViewController.h"
#include "local/order/ConfirmPayViewController.h"
#include "local/travel/PaymentConfirmViewController.h"
#include "mine/KXNormalLeakViewController.h"
#include "mine/Screens.h"
#include "sandbox/lib/Scripted.h"

namespace {

// Each helper signs nobody in and goes as far as the tap on the pay button; the test chooses the
// member beforehand and waits for the notice afterwards.
class CouponShortageTest : public MerchantTestEnv {
protected:
    // The base set-up comes first, as the rest builds on its environment. The screens are
    // registered before any payment tries to open one, and the base controller becomes the root
    // that every round pops back to.
    void SetUp() override {
        MerchantTestEnv::SetUp();
        registerLocalScreens();
        registerMineScreens();
        show(KXMallViewBaseController::create());
    }

public:
    // Pay after consumption: more coupons than the member holds, refused by the order centre.
    void payMerchant() {
        // The detail reply is written out as text and parsed again to turn it into the fnd::Value
        // that fromDictionary takes. No reply is scripted for this payment, so the refusal comes
        // from the server's own check of the 99999 coupons.
        auto pay = ConfirmPayViewController::create();
        pay->setBusinessdetailInfo(
            BusinessdetailInfo::fromDictionary(fnd::Value::parse(detailReply("1001")["data"].dump())));
        nav->pushViewController(pay, false);
        driver().wait(0.5);
        fill("请输入消费金额", "20");
        fill("请输入消费现金券", "99999");
        ASSERT_TRUE(tapId("confirmpay.confirm"));
    }

    // A table order of more coupons than the member holds: the card check finds too few.
    void payTable() {
        // The figures agree with each other: 60 for the table with no fee and no drinks makes an
        // OrderAmount of 60, and 99999 table coupons plus 0 for drinks make an OrderCoupon of
        // 99999. OrderStatus and the other numbers are text, as in the rest of the reply.
        server->script("/o2o/billiards/Share/GetOrderByOrId",
                       sandbox::Scripted::withJson({{"code", 0},
                                                    {"msg", "成功"},
                                                    {"data",
                                                     {{"MerchantName", "星牌台球会所(车公庙店)"},
                                                      {"TableName", "1号台"},
                                                      {"StartTime", "2026-01-01 08:00:00"},
                                                      {"EndTime", "2026-01-01 09:00:00"},
                                                      {"RateByHour", "12"},
                                                      {"RateCoupon", "0"},
                                                      {"MasterFee", "0.00"},
                                                      {"RateAmount", "60"},
                                                      {"RateTableCoupon", "99999"},
                                                      {"OrderAmount", "60"},
                                                      {"OrderCoupon", "99999"},
                                                      {"OrderStatus", "0"},
                                                      {"DrinksList", fnd::Value::array()},
                                                      {"DrinkAmount", "0.00"},
                                                      {"DrinkCoupon", "0"}}}}));
        auto pay = KXOrderPayViewController::create();
        // Carries just enough to name the order; the amounts come from the scripted reply.
        auto table = std::make_shared<BilliardsTableInfo>();
        table->MerchantId = "9001";
        table->OrderId = "BT9";
        table->MerchantName = "星牌台球会所(车公庙店)";
        pay->setBilliardsTableInfo(table);
        nav->pushViewController(pay, false);
        // myOrderInfo is filled from the reply, so tapping before it is there would pay an order
        // that the screen does not know yet.
        ASSERT_TRUE(untilSettled([&] { return pay->myOrderInfo && loadingDone(); }));
        ASSERT_TRUE(tapText("确认支付"));
    }

    // Two adult tickets at the member price, which the travel host refuses for the coupons.
    void buyTickets() {
        // The ticket list comes from the server, so the confirm screen gets a complete model
        // without a copy of it here.
        auto ask = TravelSightRequest::create();
        ask->sId = "7001";
        ask->type = "1";
        local::prepareEnvelope(*ask, TravelSightRequest::url());
        const auto reply = replyOf(ask);
        auto data = local::objectAt(reply, "data");
        ASSERT_TRUE(data);
        auto confirm = PaymentConfirmViewController::create();
        confirm->setTicketsModel(TravelTicketsListModel::fromDictionary(*data));
        // The entry "0" stands for two adults. The totals are handed over as finished text and
        // have to fit that choice by hand: 258.00 and 30 coupons for two, so 129 and 15 each.
        confirm->setDicTicketSelected({{"0", GNTicketCountModel{2, 0}}});
        confirm->setStrAllPrice("￥258.00");
        confirm->setStrAllCoupon("30");
        confirm->setStrSeletedDate("2026-01-02");
        nav->pushViewController(confirm, false);
        driver().wait(0.5);
        // Scripted for one request and only once the screen is up, so the refusal meets the
        // purchase itself.
        server->script("/o2o/travel/v2/travel/BuyTicket",
                       sandbox::Scripted::withJson({{"code", 1}, {"msg", "现金券不足"}}), 1);
        ASSERT_TRUE(tapText("确认付款"));
    }
};

// Runs three payments for three members, nine rounds in all. The notice has to depend on the
// member alone, whichever payment led to it.
TEST_F(CouponShortageTest, EachPaymentOpensTheNoticeOfTheMembersLevel) {
    struct Road {
        const char* name;
        // Pointers to members let one loop drive all three payments. The helpers are public for
        // this: the test body is a derived class and could not name protected ones through
        // CouponShortageTest.
        void (CouponShortageTest::*pay)();
    };
    const Road roads[] = {{"pay after consumption", &CouponShortageTest::payMerchant},
                          {"billiards table order", &CouponShortageTest::payTable},
                          {"sight tickets", &CouponShortageTest::buyTickets}};
    struct Member {
        const char* id;
        bool experience;
        const char* button;  // the way on that the notice offers
    };
    const Member members[] = {
        {"100863", true, "立即升级"}, {"100862", true, "立即升级"}, {"100861", false, "去赚现金券"}};
    for (const auto& road : roads)
        for (const auto& m : members) {
            SCOPED_TRACE(std::string(road.name) + ", member " + m.id);
            signInHere(m.id);
            // Removes the notice of the previous round. If it stayed on top, the wait below would
            // be satisfied before the new payment had done anything.
            nav->popToRootViewController(false);
            driver().wait(0.5);
            (this->*road.pay)();
            // Accepts either notice, so a wrong one fails in the comparison that follows instead
            // of as a plain time-out.
            ASSERT_TRUE(untilSettled([&] {
                return (top<KXExperienceLeakViewController>() || top<KXNormalLeakViewController>()) && loadingDone();
            }));
            EXPECT_EQ(top<KXExperienceLeakViewController>() != nullptr, m.experience);
            EXPECT_TRUE(seen("亲, 您的现金券不足"));
            EXPECT_TRUE(seen(m.button)) << m.button;
            // Looks for the other level's button, so a notice offering both ways would fail.
            EXPECT_FALSE(seen(m.experience ? "去赚现金券" : "立即升级"));
        }
}

}  // namespace
