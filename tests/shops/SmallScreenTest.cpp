// The partner shops on the 320-point screen with the longest names, addresses and largest figures
// the sandbox gives: the member code, every row of the list with its drop-downs and cities, the
// detail of the shop with the longest name, and the voucher pages of the dearest voucher and the
// longest refusal. Every shot fails on a text not drawn whole. No screen of the app opens these, so
// this test is their small-screen walk.
#include "HttpKit/Shops/KXPayWaysRequest.h"
#include "ShopsTestEnv.h"
#include "kit/KitImages.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"
#include "shops/KXAroundCitySelectViewController.h"
#include "shops/KXAroundMallDetailViewController.h"
#include "shops/KXAroundMallListViewController.h"
#include "shops/KXAroundShopListCell.h"
#include "shops/KXO2OFilterView.h"
#include "shops/KXQRCodeEncoderViewController.h"
#include "shops/KXQRCodeReaderViewController.h"
#include "shops/KXTranscationFailViewController.h"
#include "shops/KXTranscationSuccViewController.h"

class ShopsSmallScreenTest : public ShopsTestEnv {};

TEST_F(ShopsSmallScreenTest, EveryPageReadsWholeWithTheLongestShops) {
    signIn("100861");
    show(ui::ViewController::create());
    auto code = KXQRCodeEncoderViewController::create();
    code->setShowBottom(true);
    nav->pushViewController(code, false);
    shotWhole("small-member-code");

    ASSERT_TRUE(tapText("查看合作商户"));
    std::shared_ptr<KXAroundMallListViewController> list;
    ASSERT_TRUE(untilSettled([&] { return (list = top<KXAroundMallListViewController>()) && idle(); }));
    auto& table = *list->listView()->tableView;
    shotWhole("small-shops-1");
    // Every row of the 52 shops nearby, a screen at a time.
    for (int i = 2; i < 40 && table.contentOffset().y + table.bounds().height() < table.contentSize().height; ++i) {
        driver().scroll(table, 0, table.bounds().height() - 60);
        ASSERT_TRUE(untilSettled([&] { return !list->isLoading && idle(); }));
        shotWhole("small-shops-" + std::to_string(i));
    }
    EXPECT_EQ(list->datasource->items.size(), 52u);

    // The cities and the drop-downs, from the top of the list.
    table.setContentOffset({0, 0});
    ASSERT_TRUE(tapId("shop-city"));
    ASSERT_TRUE(untilSettled([&] { return top<KXAroundCitySelectViewController>() && idle(); }));
    shotWhole("small-shops-cities");
    size_t loads = requestCount(kListPath);
    ASSERT_TRUE(tapText("深圳市"));
    ASSERT_TRUE(untilSettled([&] {
        return top<KXAroundMallListViewController>() && requestCount(kListPath) > loads && !list->isLoading && idle();
    }));
    shotWhole("small-shops-city");
    ASSERT_TRUE(tapText("全部分类"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kCategoryPath) > 0 && idle(); }));
    ASSERT_TRUE(tapText("休闲娱乐"));
    shotWhole("small-shops-categories");
    loads = requestCount(kListPath);
    ASSERT_TRUE(tapText("足疗按摩"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > loads && !list->isLoading && idle(); }));
    shotWhole("small-shops-category");
    ASSERT_TRUE(tapText("智能排序"));
    ASSERT_TRUE(untilSettled([&] { return list->sortView->isShown() && idle(); }));
    shotWhole("small-shops-sort");
    loads = requestCount(kListPath);
    ASSERT_TRUE(tapText("离我最近"));
    ASSERT_TRUE(untilSettled([&] { return requestCount(kListPath) > loads && !list->isLoading && idle(); }));

    // The shop of the longest name, at the longest address of its kind.
    ASSERT_TRUE(tapText("御足堂养生会所（福田店）"));
    std::shared_ptr<KXAroundMallDetailViewController> detail;
    ASSERT_TRUE(untilSettled([&] {
        return (detail = top<KXAroundMallDetailViewController>()) && !detail->merchantDescView->html().empty() &&
               detail->tableView->tableFooterView() == detail->merchantDescView && idle();
    }));
    shotWhole("small-shop-detail-1");
    auto& dt = *detail->tableView;
    dt.setContentOffset({0, std::max(0.0, dt.contentSize().height - dt.bounds().height())});
    shotWhole("small-shop-detail-2");

    // The dearest voucher redeemed, and the longest refusal.
    auto redeem = [&](const char* voucher) {
        auto r = KXPayWaysRequest::create();
        r->buyer_id = "100861";
        r->voucher_code = voucher;
        return sendAndWait(r);
    };
    auto paid = redeem("VTQNJ93JBDA3VYTJLV");
    ASSERT_FALSE(paid->error);
    auto ways = paid->result.as<KXPayWaysResponse>()->payWays;
    nav->pushViewController(KXQRCodeReaderViewController::create(), false);
    auto success = KXTranscationSuccViewController::create();
    success->order_amount = ways->order_amount;
    success->points = ways->points;
    nav->pushViewController(success, false);
    EXPECT_TRUE(shows("128元"));
    EXPECT_TRUE(shows("20现金券"));
    shotWhole("small-voucher-success");
    std::string refusal;
    for (const char* guess : {"VT20260002", "VT20260004", "VT20260006", "VT20260008", "VT20260010", "VT20260012"})
        refusal = redeem(guess)->error.value_or(fnd::Error{}).domain;
    EXPECT_EQ(refusal, "券码错误次数过多，请稍后再试");
    auto failure = KXTranscationFailViewController::create();
    failure->errorMsg = refusal;
    nav->pushViewController(failure, false);
    shotWhole("small-voucher-failure");
}
