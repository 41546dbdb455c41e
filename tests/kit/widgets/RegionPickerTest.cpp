/*
 * Runs the province, city and area sheet against a scripted test server and checks its chain of
 * requests. Showing the sheet while signed in asks for provinces, then for the first province's
 * cities, then for the first city's areas; turning a wheel restarts the chain below that column.
 * Done is enabled only when the chain has ended, and isLoading guards against a second chain
 * meanwhile. The tests also cover failed, cancelled and signed-out loads, after which a new
 * showing must work.
 */
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/User/KXMslselectionInfo.h"
#include "kit/widgets/KXAdressPick.h"
#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "support/AppTestEnv.h"

// Records the three levels from top to bottom. "none" stands for a level without a choice and "?"
// for an entry without a name, so the two cases stay apart in a failed comparison.
struct RecordingAddressDelegate : KXAdressDelegate {
    std::vector<std::string> chosen;
    int cancels = 0;
    void pickerCancel() override { ++cancels; }
    void selectComplete(KXAdressPick& sheet) override {
        for (auto& info : {sheet.proInfo, sheet.cityInfo, sheet.regionInfo})
            chosen.push_back(info ? info->region_name.value_or("?") : "none");
    }
};

class RegionPickerTest : public AppTestEnv {
protected:
    static constexpr const char* kPath = "/user/queryRegion.action";
    std::shared_ptr<KXAdressPick> sheet;
    std::shared_ptr<RecordingAddressDelegate> delegate = std::make_shared<RecordingAddressDelegate>();

    void SetUp() override {
        // The base environment comes up before the sheet is created, and TearDown goes the other
        // way round: the sheet is released while the environment still exists.
        AppTestEnv::SetUp();
        sheet = KXAdressPick::create();
        sheet->delegate = delegate;
    }
    void TearDown() override {
        sheet.reset();
        AppTestEnv::TearDown();
    }
    bool loaded() {
        // Both conditions are needed: isLoading is also false after a failed load or when nothing
        // was sent, and only a finished chain enables Done.
        return runUntil([&] { return !sheet->isLoading && sheet->doneButton()->isEnabled(); });
    }
    std::vector<std::string> names(const std::vector<KXAdressPick::Info>& list) {
        std::vector<std::string> out;
        for (auto& i : list) out.push_back(i->region_name.value_or(""));
        return out;
    }
    std::vector<std::string> parentsAsked() {
        std::vector<std::string> out;
        // Keeps the order in which requests arrived, so a comparison checks both the sequence of
        // the chain and that no request was repeated.
        for (auto& r : server->requestsTo(kPath)) out.push_back(r.field("parentId"));
        return out;
    }
};

TEST_F(RegionPickerTest, AShowingLoadsProvincesCitiesAndAreasAndDoneHandsThemOver) {
    signIn("100861");
    sheet->setTitle(std::string("所在地区"));
    sheet->showWithAnimation(false);
    EXPECT_FALSE(sheet->doneButton()->isEnabled());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(names(sheet->proArray), (std::vector<std::string>{"北京市", "上海市", "浙江省", "广东省", "四川省"}));
    EXPECT_EQ(names(sheet->cityArray), std::vector<std::string>{"北京市"});
    EXPECT_EQ(sheet->regionArray.size(), 12u);
    // Parent "0" asks for the provinces; the next two requests carry the ids of the province and
    // city selected by default.
    EXPECT_EQ(parentsAsked(), (std::vector<std::string>{"0", "110000", "110100"}));
    EXPECT_EQ(sheet->pickerView()->titleForRow(0, 2), "东城区");

    // Turning the province wheel empties the deeper columns at once.
    app->driver().pickRow(*sheet->pickerView(), 3, 0);
    EXPECT_EQ(sheet->proInfo->region_name.value_or(""), "广东省");
    EXPECT_TRUE(sheet->cityArray.empty());
    EXPECT_EQ(sheet->pickerView()->numberOfRowsInComponent(1), 1);  // one blank row
    EXPECT_EQ(sheet->pickerView()->titleForRow(0, 1), "");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sheet->cityInfo->region_name.value_or(""), "广州市");
    EXPECT_EQ(sheet->regionInfo->region_name.value_or(""), "荔湾区");

    ASSERT_TRUE(app->driver().tap(*sheet->doneButton()));
    // The first city and area of the new province were selected by the load itself, without
    // touching their wheels.
    EXPECT_EQ(delegate->chosen, (std::vector<std::string>{"广东省", "广州市", "荔湾区"}));
    EXPECT_EQ(delegate->cancels, 0);
}

TEST_F(RegionPickerTest, ACityWithoutAreasEndsTheChainWithNoArea) {
    signIn("100861");
    sheet->showWithAnimation(false);
    ASSERT_TRUE(loaded());
    app->driver().pickRow(*sheet->pickerView(), 3, 0);
    ASSERT_TRUE(loaded());
    app->driver().pickRow(*sheet->pickerView(), 4, 1);  // 东莞市 has no areas
    // An empty area list must still end the load and enable Done; otherwise this wait would fail
    // and such a city could not be chosen.
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sheet->cityInfo->region_name.value_or(""), "东莞市");
    EXPECT_FALSE(sheet->regionInfo);
    ASSERT_TRUE(app->driver().tap(*sheet->doneButton()));
    EXPECT_EQ(delegate->chosen, (std::vector<std::string>{"广东省", "东莞市", "none"}));
}

TEST_F(RegionPickerTest, ShowingTwiceBeforeTheReplySendsOneProvinceRequest) {
    signIn("100861");
    // The delay keeps the first province request open while the second showing happens. A second
    // chain would show up as another "0" in the list.
    server->script(kPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    sheet->showWithAnimation(false);
    sheet->showWithAnimation(false);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(parentsAsked(), (std::vector<std::string>{"0", "110000", "110100"}));
}

TEST_F(RegionPickerTest, AFailedLoadChangesNothingAndCanBeRetried) {
    signIn("100861");
    sheet->showWithAnimation(false);
    ASSERT_TRUE(loaded());
    // A copy, so the later comparison is with the list as it was before the failing load.
    auto provinces = sheet->proArray;

    server->script(kPath, sandbox::Scripted::reply("500", "系统繁忙"), 1);
    // Forgets the three requests of the first load, so that a count of 1 below means the failing
    // one.
    server->clearRequests();
    sheet->showWithAnimation(false);
    // loaded() cannot be used here, since Done stays disabled after a failure. Waiting for the
    // request as well avoids passing before anything was sent.
    ASSERT_TRUE(runUntil([&] { return server->requestsTo(kPath).size() == 1 && !sheet->isLoading; }));
    EXPECT_EQ(sheet->proArray, provinces);
    // The province list survives, but the choice does not: without a finished chain there is
    // nothing for Done to hand over.
    EXPECT_FALSE(sheet->proInfo);
    EXPECT_FALSE(sheet->doneButton()->isEnabled());
    EXPECT_TRUE(sheet->pickerView()->userInteractionEnabled);

    // The next showing starts the chain again.
    sheet->showWithAnimation(false);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sheet->regionInfo->region_name.value_or(""), "东城区");
    ASSERT_TRUE(app->driver().tap(*sheet->cancelButton()));
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->chosen.empty());
}

TEST_F(RegionPickerTest, NobodySignedInSendsNothing) {
    sheet->showWithAnimation(false);
    // A fixed wait, because there is no event to wait for when the expected result is that no
    // request goes out.
    app->driver().wait(0.5);
    EXPECT_TRUE(server->requestsTo(kPath).empty());
    EXPECT_FALSE(sheet->isLoading);
    EXPECT_FALSE(sheet->doneButton()->isEnabled());
    // Signing in later: the next showing loads.
    signIn("100861");
    sheet->showWithAnimation(false);
    ASSERT_TRUE(loaded());
}

TEST_F(RegionPickerTest, ASignOutDuringTheLoadLeavesTheSheetUsable) {
    signIn("100861");
    server->script(kPath, sandbox::Scripted::delayed(std::chrono::milliseconds(300)), 1);
    sheet->showWithAnimation(false);
    // The delayed reply makes sure the load is still running when it is cancelled. The wheels are
    // locked during that time, so the cancel has to unlock them.
    ASSERT_TRUE(sheet->isLoading);
    EXPECT_FALSE(sheet->pickerView()->userInteractionEnabled);
    // Signing out cancels every live request.
    DVHttpManager::getInstantane().cancelAll();
    // Read straight after cancelAll without turning the run loop, so the sheet must have left its
    // loading state before that call returns.
    EXPECT_FALSE(sheet->isLoading);
    EXPECT_TRUE(sheet->pickerView()->userInteractionEnabled);
    EXPECT_FALSE(sheet->doneButton()->isEnabled());
    EXPECT_FALSE(sheet->proInfo);

    // Not locked: the next showing loads the chain, cancel still answers.
    sheet->showWithAnimation(false);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sheet->regionInfo->region_name.value_or(""), "东城区");
    ASSERT_TRUE(app->driver().tap(*sheet->cancelButton()));
    EXPECT_EQ(delegate->cancels, 1);
}
