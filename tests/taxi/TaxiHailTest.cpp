/*
 * Drives the ride-hailing screen by taps and typing against a scripted server, then checks what is
 * shown, what the requests carried and what the defaults keep. The fixture signs a member in, and
 * a test opens the screen with openHail, or with openLocated when it needs a start and a city. A
 * destination comes next, then the car and the call, which leads to the process screen holding the
 * order's parameters. Device position, stored history and the check reply are set up before the
 * screen opens.
 */
#include <memory>
#include <string>
#include <vector>

#include "TaxiTestEnv.h"
#include "core/Constants.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "taxi/KXCallTaxiViewController.h"
#include "taxi/KXTaxiAlertView.h"
#include "taxi/KXTaxiEstimatedFeeViewController.h"
#include "taxi/KXTaxiOrderListViewController.h"
#include "taxi/KXTaxiProcessViewController.h"

namespace {
// A second city for one test; the position the other tests start from leads to 深圳 and city code
// 340.
const sdk::Coordinate kGuangzhou{23.129110, 113.264385};

// The coordinates are the same for all places, so only the number in the address tells entries
// apart: storedPlace(12) is 地点12.
nlohmann::ordered_json storedPlace(int i) {
    return {{"address", "地点" + std::to_string(i)}, {"latitude", "22.5431"}, {"longitude", "114.0578"}};
}
}  // namespace

// "打车": the permission check, locating, addresses from suggestions or history, the car, the
// estimate and the call.
class TaxiHailTest : public TaxiTestEnv {
protected:
    std::shared_ptr<KXCallTaxiViewController> hail;

    void SetUp() override {
        TaxiTestEnv::SetUp();
        signIn(kMember);
    }
    void TearDown() override {
        // The fixture's own reference goes first, so that it does not keep the screen alive while
        // the base class tears the environment down.
        hail.reset();
        TaxiTestEnv::TearDown();
    }
    void openHail() {
        hail = KXCallTaxiViewController::create(std::string("KXCallTaxiViewController"));
        showOnEarnTab(hail);
    }
    // Located and the start picked from the street's first suggestion.
    void openLocated() {
        openHail();
        // Both are awaited, as the picked start and the city code are separate results and the
        // tests go on to use both.
        ASSERT_TRUE(untilSettled([&] { return hail->startOk && hail->cityCode.has_value(); }));
        EXPECT_EQ(hail->startField()->text(), "市民中心");
    }
    // The typed text must be shorter than the place's name. With 深圳北 typed, waiting for 深圳北站
    // cannot be satisfied by the field itself, only by a suggestion.
    void pickDestination(const std::string& typed, const std::string& place) {
        ASSERT_TRUE(driver().tap(*hail->endField()));
        ASSERT_TRUE(driver().typeText(typed));
        ASSERT_TRUE(driver().waitForText(place));
        ASSERT_TRUE(tapText(place));
        driver().waitIdle();
    }
    // Call it only after a fee request has gone out, since the result of lastRequest is
    // dereferenced directly.
    nlohmann::ordered_json lastFeeData() { return server->lastRequest(kFeePath)->data; }
};

TEST_F(TaxiHailTest, LocatedStartSuggestedDestinationEstimateAndTheCall) {
    openLocated();
    // A start alone is not enough: the button stays disabled until a destination is picked as
    // well.
    EXPECT_FALSE(hail->callTaxiBtn->isEnabled());
    // Read before any destination is typed, so the last suggestion request is the one made for the
    // located start.
    EXPECT_EQ(server->lastRequest(kSuggestPath)->data.value("address", ""), "深南大道");
    EXPECT_EQ(server->lastRequest(kSuggestPath)->data.value("cityName", ""), "深圳");
    pickDestination("深圳北", "深圳北站");
    EXPECT_TRUE(hail->callTaxiBtn->isEnabled());
    ASSERT_TRUE(driver().waitForText("约35.35元"));
    // The car-kind labels stand clear above the white panel, with room to spare.
    const double panelTop = hail->tableView->convertRectTo(hail->tableView->bounds(), nullptr).y();
    // Both edges are converted to the same null target, so they can be subtracted; the gap must be
    // at least 8.
    for (const auto& label : {hail->fastCarLab, hail->proCarLab})
        EXPECT_GE(panelTop - label->convertRectTo(label->bounds(), nullptr).maxY(), 8) << label->text();
    EXPECT_EQ(driver().drawnTextFault("快车"), "");
    EXPECT_EQ(lastFeeData().value("carTypeCode", ""), "600");
    EXPECT_EQ(lastFeeData().value("cityCode", ""), "340");

    ASSERT_TRUE(tapId("taxi.feeRow"));
    ASSERT_TRUE(driver().waitForText("价格预估"));
    EXPECT_TRUE(shows("35.35元"));
    EXPECT_TRUE(shows("10.00元"));
    // Leaves the estimate page again, because the call button belongs to the hailing screen
    // beneath it.
    ASSERT_TRUE(tapId("back"));
    driver().waitIdle();

    ASSERT_TRUE(tapId("taxi.call"));
    // The tap only starts the call, so the test waits for the process screen before reading its
    // order.
    ASSERT_TRUE(untilSettled([&] { return top<KXTaxiProcessViewController>() != nullptr; }));
    auto param = top<KXTaxiProcessViewController>()->orderParam;
    EXPECT_EQ(param->startAddressName.value_or(""), "市民中心");
    EXPECT_EQ(param->endAddressName.value_or(""), "深圳北站");
    EXPECT_EQ(param->endLatitude.value_or(""), "22.609725");
    EXPECT_EQ(param->callCarType.value_or(""), "0");
    EXPECT_EQ(top<KXTaxiProcessViewController>()->taxiType, 1);
    // Both picks are remembered, newest last.
    auto ends = defaults().object(kInputHistoryForEnd);
    ASSERT_TRUE(ends && ends->is_array());
    EXPECT_EQ(ends->back().value("address", ""), "深圳北站");
}

TEST_F(TaxiHailTest, TheSpecialCarNeedsATypeAndSendsTheChosenOne) {
    openLocated();
    pickDestination("深圳北", "深圳北站");
    ASSERT_TRUE(tapId("taxi.proCar"));
    driver().waitIdle();
    // Switching kinds withdraws both the call and the fee row until a special-car type is chosen,
    // although the two addresses are still set.
    EXPECT_FALSE(hail->callTaxiBtn->isEnabled());
    EXPECT_EQ(driver().findByTestId("taxi.feeRow"), nullptr);
    ASSERT_TRUE(tapText("商务型"));
    driver().waitIdle();
    EXPECT_TRUE(hail->callTaxiBtn->isEnabled());
    EXPECT_EQ(lastFeeData().value("carTypeCode", ""), "200");
    EXPECT_EQ(lastFeeData().value("ruleCode", ""), "201");
    // Back to the fast car and then to the special car again: the type still chosen is sent.
    ASSERT_TRUE(tapId("taxi.fastCar"));
    driver().waitIdle();
    // The previous request carried 200, so reading 600 here proves that switching back asked for a
    // new estimate.
    EXPECT_EQ(lastFeeData().value("carTypeCode", ""), "600");
    ASSERT_TRUE(tapId("taxi.proCar"));
    driver().waitIdle();
    // Again a new request: without one this would still read 600. No type was tapped this time, so
    // 200 comes from the earlier choice.
    EXPECT_EQ(lastFeeData().value("carTypeCode", ""), "200");
    ASSERT_TRUE(tapId("taxi.call"));
    ASSERT_TRUE(untilSettled([&] { return top<KXTaxiProcessViewController>() != nullptr; }));
    EXPECT_EQ(top<KXTaxiProcessViewController>()->orderParam->carTypeCode.value_or(""), "200");
    // The special car opens the process screen with type 2, where the fast car gives 1.
    EXPECT_EQ(top<KXTaxiProcessViewController>()->taxiType, 2);
}

TEST_F(TaxiHailTest, DeselectingTheFastCarTakesTheCallAndTheFeeAway) {
    openLocated();
    pickDestination("深圳北", "深圳北站");
    // Waiting for the amount shows that the fee row was there, which gives its absence below a
    // meaning.
    ASSERT_TRUE(driver().waitForText("约35.35元"));
    // The fast car is selected from the start, so this tap deselects it and leaves no kind chosen.
    ASSERT_TRUE(tapId("taxi.fastCar"));
    driver().waitIdle();
    EXPECT_FALSE(hail->callTaxiBtn->isEnabled());
    EXPECT_EQ(driver().findByTestId("taxi.feeRow"), nullptr);
}

TEST_F(TaxiHailTest, TheHistoryShowsTheTenNewestAndACallMovesAPickToTheEnd) {
    std::vector<nlohmann::ordered_json> stored;
    for (int i = 0; i < 15; ++i) stored.push_back(storedPlace(i));
    fnd::Value history = fnd::Value::array();
    // The entries pass through JSON text to turn from one JSON type into the other.
    for (auto& s : stored) history.push_back(fnd::Value::parse(s.dump()));
    defaults().setObject(kInputHistoryForEnd, history);
    openLocated();
    ASSERT_TRUE(driver().tap(*hail->endField()));
    driver().waitIdle();
    // Fifteen are stored, 地点0 to 地点14 with the newest last, so the ten shown are 地点5 to 地点14.
    EXPECT_EQ(hail->endHistoryTable->numberOfRowsInSection(0), 10);
    EXPECT_TRUE(shows("地点14"));
    EXPECT_EQ(driver().findByText("地点4"), nullptr);
    ASSERT_TRUE(tapText("地点12"));
    driver().waitIdle();
    ASSERT_TRUE(hail->endOk);
    ASSERT_TRUE(tapId("taxi.call"));
    driver().waitIdle();
    auto ends = defaults().object(kInputHistoryForEnd);
    ASSERT_TRUE(ends);
    // The pick is moved, not added: the count stays 15, 地点12 goes to the end, and 地点13 slides from
    // index 13 to 12.
    EXPECT_EQ(ends->size(), 15u);
    EXPECT_EQ(ends->back().value("address", ""), "地点12");
    EXPECT_EQ((*ends)[12].value("address", ""), "地点13");
}

TEST_F(TaxiHailTest, ClearingAFieldWithHistoryShowsItAgainAndComposingSendsNothing) {
    defaults().setObject(kInputHistoryForEnd, fnd::Value::array({fnd::Value::parse(storedPlace(1).dump())}));
    openLocated();
    auto field = hail->endField();
    ASSERT_TRUE(driver().tap(*field));
    // Counted after the field is tapped, so requests made while locating or focusing do not
    // disturb the comparison.
    size_t before = requestCount(kSuggestPath);
    field->setMarkedText("shen");  // pinyin still being composed
    driver().waitIdle();
    EXPECT_EQ(requestCount(kSuggestPath), before);
    // The characters chosen replace the composition.
    ASSERT_TRUE(driver().typeText("深圳"));
    EXPECT_EQ(field->text(), "深圳");
    driver().waitIdle();
    EXPECT_GT(requestCount(kSuggestPath), before);
    EXPECT_FALSE(hail->endIllusionTable->isHidden());
    while (field->hasText()) field->deleteBackward();
    driver().waitIdle();
    // An empty field swaps the suggestions for the history, which needs at least the one entry
    // stored above.
    EXPECT_FALSE(hail->endHistoryTable->isHidden());
    EXPECT_TRUE(hail->endIllusionTable->isHidden());
    EXPECT_TRUE(shows("地点1"));
}

TEST_F(TaxiHailTest, NoSuggestionShowsTheNoRecordsNote) {
    openLocated();
    ASSERT_TRUE(driver().tap(*hail->endField()));
    ASSERT_TRUE(driver().typeText("火星"));
    ASSERT_TRUE(driver().waitForText("暂无搜索记录"));
}

TEST_F(TaxiHailTest, ACityWithOnlyTheSpecialCarShowsItAloneInTheMiddle) {
    // Set before the screen opens, so that its first fix is already in this city.
    sdk::DevicePosition::shared().coordinate = kGuangzhou;
    openHail();
    // Waits for the city alone, since this test never uses the picked start.
    ASSERT_TRUE(untilSettled([&] { return hail->cityCode.has_value(); }));
    EXPECT_EQ(*hail->cityCode, "20");
    EXPECT_TRUE(hail->fastCar->isHidden());
    EXPECT_FALSE(hail->proCar->isHidden());
    EXPECT_DOUBLE_EQ(hail->proCar->frame().x(), 100);
    EXPECT_TRUE(hail->fastCar->isSelected());  // the kind stays until the member taps the special car
}

TEST_F(TaxiHailTest, AnUnfinishedOrderLeadsToTheTaxiOrders) {
    // The ride must exist before the screen opens, so that the check on entry finds it unfinished.
    ASSERT_TRUE(placeRide());
    openHail();
    ASSERT_TRUE(driver().waitForText("您还有未完成的打车订单，请先处理"));
    ASSERT_TRUE(tapText("查看订单"));
    ASSERT_TRUE(untilSettled([&] { return topOf<KXTaxiOrderListViewController>(3) != nullptr; }));
    EXPECT_EQ(shell->tabs->selected, 3u);
    // One controller left means the hailing screen was removed from its own tab, not just covered
    // by the switch to the orders.
    EXPECT_EQ(tab(2)->viewControllers().size(), 1u);
}

TEST_F(TaxiHailTest, ASuspendedMemberIsToldAndLeaves) {
    // The reply's msg is only 暂停使用, so the longer sentence awaited below is not taken from it.
    server->script(kCheckPath,
                   sandbox::Scripted::withJson({{"status", "300"}, {"code", "29922001"}, {"msg", "暂停使用"}}), 1);
    openHail();
    ASSERT_TRUE(driver().waitForText("您有多次违规取消订单操作，打车业务已被暂停使用"));
    ASSERT_TRUE(tapText("联系客服"));
    driver().waitIdle();
    // A hard stop, because back() on an empty list is undefined.
    ASSERT_FALSE(ui::ActionSheet::visibleSheets().empty());
    EXPECT_EQ(ui::ActionSheet::visibleSheets().back()->title, "锦葵坊客服竭诚为您服务");
    ASSERT_TRUE(driver().answerAlert("拨打电话 " + kCustomerServiceHotline()));
    ASSERT_TRUE(untilSettled([&] { return tab(2)->viewControllers().size() == 1; }));
}

TEST_F(TaxiHailTest, ASilentLocationServiceIsReportedAfterAMinute) {
    sdk::DevicePosition::shared().silent = true;
    openHail();
    // No alert may come in the first 50 seconds, and one must come within the next 15, so the
    // report falls between 50 and 65.
    runFor(50);
    EXPECT_FALSE(alertShown()) << alertMessage();
    ASSERT_TRUE(driver().waitForText("定位失败", 15));
    ASSERT_TRUE(driver().answerAlert("重新定位"));
    // Once more with a watchdog of its own; then the member types the start.
    ASSERT_TRUE(driver().waitForText("定位失败", 65));
    ASSERT_TRUE(driver().answerAlert("取消"));
    driver().waitIdle();
    EXPECT_EQ(hail->startField()->placeholder, "请输入起点");
}

TEST_F(TaxiHailTest, LocatingRefusedOffersTheSettings) {
    sdk::DevicePosition::shared().authorization = sdk::AuthorizationStatus::Denied;
    openHail();
    ASSERT_TRUE(driver().waitForText("定位服务已关闭"));
    ASSERT_TRUE(driver().answerAlert("取消"));
    // Declining the settings also closes the screen, leaving the tab with its root alone.
    ASSERT_TRUE(untilSettled([&] { return tab(2)->viewControllers().size() == 1; }));
}

TEST_F(TaxiHailTest, FailuresOfTheQuietCallsLeaveTheMemberGoingOn) {
    struct Case {
        // Printed with a failed check, since the three cases share the same lines.
        const char* name;
        const char* path;
        sandbox::Scripted script;
    };
    const Case cases[] = {
        {"estimate refused", kFeePath, sandbox::Scripted::reply("500", "系统繁忙")},
        {"estimate not JSON", kFeePath, sandbox::Scripted::raw("<html>busy</html>", "text/html")},
        {"estimate dropped", kFeePath, sandbox::Scripted::drop()},
    };
    for (const auto& c : cases) {
        // Drops the previous case's failure, so that locating starts from normal replies.
        server->clearScripts();
        openLocated();
        // Scripted after locating and before the destination is picked, because completing the
        // pick is what asks for the estimate.
        server->script(c.path, c.script);
        pickDestination("深圳北", "深圳北站");
        // No estimate: the row keeps its empty amount, nothing is said, and the call stays possible.
        EXPECT_TRUE(shows("约 元")) << c.name;
        EXPECT_FALSE(alertShown()) << c.name;
        EXPECT_TRUE(hail->callTaxiBtn->isEnabled()) << c.name;
        // Takes this case's screen away so that the next one opens a new screen on the root.
        nav->popToRootViewController(false);
        driver().waitIdle();
    }
    // Suggestions that fail show the no-records note; city rules that fail leave no special-car types.
    server->clearScripts();
    // Both failures are in place before opening, as the city rules and the start's suggestions are
    // requested while locating.
    server->script(kRulePath, sandbox::Scripted::http(500));
    server->script(kSuggestPath, sandbox::Scripted::http(500));
    openHail();
    driver().waitIdle();
    EXPECT_FALSE(hail->cityCode.has_value());
    EXPECT_TRUE(hail->proCarSecView->subviews().empty());
    // The fast car remains the selected kind even when no city rules arrived.
    EXPECT_TRUE(hail->fastCar->isSelected());
    ASSERT_TRUE(driver().tap(*hail->endField()));
    ASSERT_TRUE(driver().typeText("深圳"));
    // A failed request ends in the same note as a search without results.
    ASSERT_TRUE(driver().waitForText("暂无搜索记录"));
}
