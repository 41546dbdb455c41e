/*
 * Drives the car insurance forms through the simulated screen: the owner's basic form with its
 * region sheet, the vehicle form built from a list of inputs, the model search and the additional
 * form. Tests type, tap and turn wheels, then check what is shown, what the input objects hold and
 * what the server was asked. The inputs are shared pointers held by test and form alike, so an
 * edit made in a form is visible through the test's own pointer. Where an action starts a load or
 * a transition, the test waits for it before checking, and scripted replies are set before the
 * action that uses them.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CarInsuranceTestEnv.h"
#include "insurance/KXCIAdditionInfoViewController.h"
#include "insurance/KXCICarBrandListViewController.h"
#include "kit/loading/KXNullView.h"
#include "kit/loading/KXTableViewFooterView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace {
// The value stays unset by default, which is a different state from an empty text; the tests use
// both. Without a title the name is shown. In these tests type 20 is a tick, 21 a choice from a
// sheet, 30 a hidden input, 40 a date and 100 a model picked by search.
std::shared_ptr<KXCICarInfoFillType> input(const char* name, const char* type, std::optional<std::string> value = {},
                                           const char* title = nullptr) {
    auto f = KXCICarInfoFillType::create();
    f->name = name;
    f->inputType = type;
    f->value = std::move(value);
    f->inputShowName = title ? title : name;
    return f;
}
}  // namespace

class CarInsuranceFormsTest : public CarInsuranceTestEnv {
protected:
    // A vehicle form opened as the basic form opens it, with these inputs all shown but the hidden ones.
    std::shared_ptr<KXCIFillCarInfoViewController> openVehicle(const KXCIFillTypeList& all) {
        show(KXMallViewBaseController::create());
        auto form = KXCIFillCarInfoViewController::create();
        form->carInfoAllList = all;
        // The transfer date is left out even when its flag is ticked: adding that row is the
        // form's own job, and the transfer test checks it. Both lists are filled before the push,
        // so the form has them when its view appears.
        for (const auto& f : all)
            if (f->kind() != 30 && !f->hasName("specialCarDate")) form->carInfoFillList.push_back(f);
        form->infoKey = "vehicleInfo";
        form->sessionId = "S1";
        nav->pushViewController(form, false);
        driver().wait(0.5);
        return form;
    }
    // An input without a name is listed as an empty text, so the result keeps the length and order
    // of the rows.
    std::vector<std::string> shownNames(const KXCIFillCarInfoViewController& form) {
        std::vector<std::string> out;
        for (const auto& f : form.carInfoFillList) out.push_back(f->name.value_or(""));
        return out;
    }
};

TEST_F(CarInsuranceFormsTest, TheOwnerChecksStopTheSubmitInTheirOrder) {
    openBaseInfo();
    ASSERT_TRUE(shows("基本信息"));
    ASSERT_TRUE(shows("选择城市"));
    // The steps build on each other: each cures the previous complaint and leaves the next one
    // standing, so the messages prove the order city, name, phone, ID number, email. Moving a step
    // would change the expected text of those after it.
    struct Step {
        std::function<void()> enter;
        const char* message;
    };
    const Step steps[] = {
        {[] {}, "请选择城市"},
        {[&] {
             openCityPicker(3);
             pickerDone();
         },
         "请输入车主姓名"},
        {[&] {
             fill("请输入车主姓名", "张伟");
             fill("请输入联系人手机号", "12345");
         },
         "请输入正确的电话号码"},
        {[&] {
             // The ID number differs from the valid one below just in its last character, 1 where
             // the checksum gives X. Length and digits alone would let it pass, so this step needs
             // the checksum to be worked out.
             fill("请输入联系人手机号", "13800138000");
             fill("请输入身份证号码", "110105194912310021");
         },
         "请输入正确的身份证号码"},
        {[&] { fill("请输入身份证号码", "11010519491231002X"); }, "请输入邮箱"},
    };
    for (const auto& step : steps) {
        step.enter();
        dismissKeyboard();
        ASSERT_TRUE(tapId("ci.baseNext"));
        EXPECT_EQ(alertMessage(), step.message);
        closeAlert();
    }
    // All five attempts were stopped in the form, before any input list was asked for.
    EXPECT_EQ(requestCount(kInputListPath), 0u);
}

TEST_F(CarInsuranceFormsTest, TheRegionSheetChainsTheLevelsAndTheChosenDistrictIsTheInsuredCity) {
    openBaseInfo();
    auto sheet = openCityPicker(3);
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(shows("选择城市"));
    ASSERT_TRUE(sheet->provinceInfo && sheet->cityInfo && sheet->areaInfo);
    EXPECT_EQ(sheet->areaInfo->regionName.value_or(""), "福田区");
    // The wheels count from 0, so this turns the third one, the district, to its third row. There
    // is no level below it, so nothing is loaded.
    turn(2, 2, 0);
    EXPECT_EQ(sheet->areaInfo->regionName.value_or(""), "南山区");
    pickerDone();
    EXPECT_TRUE(shows("广东省深圳市南山区"));

    // A province without cities leaves the row as it was.
    openCityPicker(1);
    turn(0, 5, 1);
    // The province was turned but its reply brought no cities, so the choice is incomplete and
    // Done must not replace the row's text.
    EXPECT_FALSE(picker()->cityInfo);
    // Three loads for the first opening, none for the district wheel, one for opening the sheet
    // again and one for the new province make 5.
    EXPECT_EQ(requestCount(kRegionPath), 5u);
    pickerDone();
    EXPECT_TRUE(shows("广东省深圳市南山区"));

    fill("请输入车主姓名", "张伟");
    fill("请输入联系人手机号", "13800138000");
    fill("请输入身份证号码", "11010519491231002X");
    fill("请输入邮箱", "zhangwei@example.com");
    dismissKeyboard();
    ASSERT_TRUE(submitOwner());
    EXPECT_EQ(server->lastRequest(kInputListPath)->data["cityId"], "440305");
    // A plate never typed: no plate sent and a new car.
    EXPECT_FALSE(server->lastRequest(kInputListPath)->data.contains("plateNumber"));
    EXPECT_EQ(server->lastRequest(kInputListPath)->data["isNewCar"], 1);
}

TEST_F(CarInsuranceFormsTest, TheSheetClosedWhileALevelLoadsLoadsItAgainWhenShown) {
    openBaseInfo();
    openCityPicker(3);
    pickerDone();
    // The first opening took three region requests, so the delayed one is the fourth. Its 1.5
    // seconds keep it out while the sheet is cancelled.
    server->script(kRegionPath, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    ASSERT_TRUE(tapId("ci.cityRow"));
    ASSERT_TRUE(until([&] { return requestCount(kRegionPath) == 4; }));
    ASSERT_TRUE(driver().tap(*picker()->cancelButton()));
    // Its indicator is taken down once, not once for the sheet and again for the cancelled load.
    EXPECT_EQ(KXLoadHubView::sharedView()->dismissCount, 1);
    EXPECT_FALSE(hubShowing());
    EXPECT_FALSE(picker()->cityRequest);
    // The cancelled load must not count as done: opening the sheet again has to send exactly one
    // new request and end with a district chosen.
    size_t before = requestCount(kRegionPath);
    auto sheet = openCityPicker(1);
    EXPECT_EQ(requestCount(kRegionPath), before + 1);
    EXPECT_EQ(sheet->areaInfo->regionName.value_or(""), "福田区");
}

TEST_F(CarInsuranceFormsTest, AFailedInputListIsToldAndTheFormKeepsWhatWasTyped) {
    openBaseInfo();
    fillOwner();
    // Scripted for one request, so the second submit below gets the server's ordinary reply.
    server->script(kInputListPath, sandbox::Scripted::reply("300", "投保城市暂未开通"), 1);
    ASSERT_TRUE(tapId("ci.baseNext"));
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "投保城市暂未开通");
    closeAlert();
    EXPECT_FALSE(hubShowing());
    EXPECT_TRUE(shows("张伟"));
    // Submitted again with no fillOwner() in between, so the entries from before the failure are
    // the ones that go out.
    auto form = submitOwner();
    ASSERT_TRUE(form);
    EXPECT_TRUE(shows("车辆信息"));
    // The plate the server knows suggests its model to search for.
    EXPECT_EQ(form->vichelSearchKey, "朗逸");
    // With a plate the car is not new; the region test above, which types no plate, expects 1.
    EXPECT_EQ(server->lastRequest(kInputListPath)->data["isNewCar"], 0);
    // The owner's name and ID travel in the inputs the server asked for.
    for (const auto& f : form->carInfoAllList)
        if (f->hasName("ownerName")) EXPECT_EQ(f->value.value_or(""), "张伟");
}

TEST_F(CarInsuranceFormsTest, TheBasicFormSubmitsOnceWhileTheRequestIsOut) {
    openBaseInfo();
    fillOwner();
    // The 800 ms delay keeps the first request out while nextAction() is called directly. That
    // call does not go through the button, so the form itself has to refuse the second submit.
    server->script(kInputListPath, sandbox::Scripted::delayed(std::chrono::milliseconds(800)), 1);
    auto form = top<KXCIBaseInfoViewController>();
    ASSERT_TRUE(tapId("ci.baseNext"));
    form->nextAction();
    ASSERT_TRUE(untilSettled([&] { return top<KXCIFillCarInfoViewController>() != nullptr; }));
    EXPECT_EQ(requestCount(kInputListPath), 1u);
}

TEST_F(CarInsuranceFormsTest, TheVehicleChecksAskForTheFirstMissingInputAndTheTransferDate) {
    // An empty input gives its message at once, but a missing transfer date is only remembered.
    // Flag "1", no date and seats "5" ends with the date's message; the same list with empty seats
    // ends with the one for seats. The date is looked at only if its ticked flag came earlier in
    // the list.
    struct Case {
        const char* what;
        KXCIFillTypeList inputs;
        const char* expected;
    };
    const Case cases[] = {
        {"first empty wins",
         {input("vehicleFrameNo", "10", "", "车架号"), input("engineNo", "10", std::nullopt, "发动机号")},
         "请输入车架号"},
        {"transfer flag before its date",
         {input("specialCarFlag", "20", "1"), input("specialCarDate", "40"), input("seats", "21", "5")},
         "请选择过户日期"},
        {"date before the flag is not asked for",
         {input("specialCarDate", "40"), input("specialCarFlag", "20", "1")},
         ""},
        {"a later empty input replaces the date",
         {input("specialCarFlag", "20", "1"), input("specialCarDate", "40"), input("seats", "21", "", "核定座位数")},
         "请输入核定座位数"},
        // The member can never fill a hidden input: it does not block the submit.
        {"hidden required input", {input("vehicleId", "30", ""), input("engineNo", "10", "CSS1")}, ""},
    };
    for (const auto& c : cases) {
        // Built without create() and never shown: the check needs nothing but carInfoAllList. An
        // unset result means that nothing is missing and is compared as an empty text.
        KXCIFillCarInfoViewController form;
        form.carInfoAllList = c.inputs;
        EXPECT_EQ(form.checkInputs().value_or(""), c.expected) << c.what;
    }
}

TEST_F(CarInsuranceFormsTest, TheTransferFlagShowsAndHidesItsDateRow) {
    auto flag = input("specialCarFlag", "20", "1", "是否过户车");
    auto date = input("specialCarDate", "40", "2025-01-02", "过户日期");
    auto form = openVehicle({input("engineNo", "10", "", "发动机号"), flag, date});
    // The server sent the flag ticked: its date row is there at once.
    EXPECT_EQ(shownNames(*form), (std::vector<std::string>{"engineNo", "specialCarFlag", "specialCarDate"}));
    EXPECT_TRUE(shows("过户日期"));

    auto box = std::dynamic_pointer_cast<KXCIFillCarInfoCell>(driver().findByTestId("ci.input.specialCarFlag"));
    ASSERT_TRUE(box);
    // Unticking writes "0", takes the date's row away and clears the date itself, so a date that
    // no longer applies cannot stay in the list.
    ASSERT_TRUE(driver().tap(*box->checkBtn()));
    driver().wait(0.3);
    EXPECT_EQ(flag->value.value_or(""), "0");
    EXPECT_FALSE(date->value);
    EXPECT_FALSE(driver().findByText("过户日期"));
    ASSERT_TRUE(driver().tap(*box->checkBtn()));
    driver().wait(0.3);
    EXPECT_EQ(shownNames(*form), (std::vector<std::string>{"engineNo", "specialCarFlag", "specialCarDate"}));
    // The row is back but the earlier 2025-01-02 is not; the date has to be chosen anew.
    EXPECT_FALSE(date->value);
    // Both the engine number and the date are missing now. The empty input's message is shown, as
    // the date's gives way to it.
    ASSERT_TRUE(tapId("ci.vehicleNext"));
    EXPECT_EQ(alertMessage(), "请输入发动机号");
}

// A chosen value, however long, ends before its row's arrow and is drawn whole.
TEST_F(CarInsuranceFormsTest, AChosenValueEndsBeforeItsRowsArrow) {
    openVehicle({input("vehicleModel", "100", "大众朗逸 1.6L 自动 舒适版 2014款", "品牌型号"),
                 input("seats", "21", "5", "核定座位数"),
                 input("firstRegisterDate", "40", "2026-01-01", "初次登记日期")});
    ASSERT_TRUE(driver().waitIdle());
    for (const char* name : {"vehicleModel", "seats", "firstRegisterDate"}) {
        SCOPED_TRACE(name);
        auto row =
            std::dynamic_pointer_cast<KXCIFillCarInfoCell>(driver().findByTestId(std::string("ci.input.") + name));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->accessoryType, ui::TableViewCellAccessoryType::DisclosureIndicator);
        // The label's right edge must stay at least 4 points inside the content view. The first
        // value is long enough to test this.
        EXPECT_LE(row->descLab()->frame().maxX() + 4, row->contentView()->bounds().width());
    }
    EXPECT_TRUE(shows("大众朗逸 1.6L 自动 舒适版 2014款"));
    EXPECT_TRUE(shows("2026-01-01"));
}

TEST_F(CarInsuranceFormsTest, ADateAndAChoiceAreTakenFromTheirSheets) {
    auto seats = input("seats", "21", std::nullopt, "核定座位数");
    // Each pair is the text shown and the value stored: picking the second row, index 1, stores
    // "7" and not the text "7座".
    seats->selectValueList = std::vector<KXCICarInfoValue>{{"5座", "5"}, {"7座", "7"}};
    auto registered = input("firstRegisterDate", "40", std::nullopt, "初次登记日期");
    auto form = openVehicle({seats, registered});
    ASSERT_TRUE(tapText("核定座位数"));
    driver().wait(0.5);
    ASSERT_TRUE(form->pickerView);
    ASSERT_TRUE(driver().pickRow(*form->pickerView->pickerView(), 1));
    ASSERT_TRUE(driver().tap(*form->pickerView->doneButton()));
    driver().wait(0.5);
    EXPECT_EQ(seats->value.value_or(""), "7");
    ASSERT_TRUE(tapText("初次登记日期"));
    driver().wait(0.5);
    ASSERT_TRUE(form->datePickerView);
    // This is midnight UTC, so the calendar day is the same in both zones and the result does not
    // hang on the conversion.
    form->datePickerView->setDate(fnd::Date(1735776000.0));  // 2025-01-02 08:00 in Shanghai
    ASSERT_TRUE(driver().tap(*form->datePickerView->doneButton()));
    driver().wait(0.5);
    EXPECT_EQ(registered->value.value_or(""), "2025-01-02");
    EXPECT_TRUE(shows("2025-01-02"));
}

TEST_F(CarInsuranceFormsTest, AModelFromTheSearchFillsTheModelAndItsCode) {
    auto model = input("vehicleModelName", "100", std::nullopt, "品牌型号");
    // A hidden input has no row, so the member cannot type the code. Choosing a model has to write
    // it, through the full list, together with the visible name.
    auto code = input("vehicleId", "30", "");
    auto form = openVehicle({model, code});
    // Set before the row is tapped, so that the search opens with this keyword and loads its list
    // without a tap on the search button.
    form->vichelSearchKey = "朗逸";
    ASSERT_TRUE(tapText("品牌型号"));
    ASSERT_TRUE(untilSettled([&] {
        auto s = top<KXCICarBrandListViewController>();
        return s && !s->carTypeList.empty() && loadingDone();
    }));
    EXPECT_TRUE(shows("品牌型号选择"));
    EXPECT_EQ(server->lastRequest(kModelPath)->data["keyword"], "朗逸");
    ASSERT_TRUE(tapText("大众朗逸 1.6L 自动 舒适版 2014款"));
    ASSERT_TRUE(untilSettled([&] { return top<KXCIFillCarInfoViewController>() != nullptr; }));
    EXPECT_EQ(model->value.value_or(""), "大众朗逸 1.6L 自动 舒适版 2014款");
    EXPECT_EQ(code->value.value_or(""), "SVW7167B");
    EXPECT_TRUE(shows("大众朗逸 1.6L 自动 舒适版 2014款"));
}

class CarModelSearchTest : public CarInsuranceTestEnv {
protected:
    // Opens the search by itself, with no keyword handed over. No request goes out until search()
    // is called; the late reply test counts on that.
    std::shared_ptr<KXCICarBrandListViewController> open() {
        show(KXMallViewBaseController::create());
        auto search = KXCICarBrandListViewController::create();
        nav->pushViewController(search, false);
        driver().wait(0.5);
        return search;
    }
    // A failed assertion here ends just this helper, not the test that called it, so the caller
    // runs on to its own checks.
    void search(const std::string& keyword) {
        fill("请输入关键字点击查询", keyword);
        ASSERT_TRUE(tapId("ci.search"));
    }
};

TEST_F(CarModelSearchTest, TheListGrowsByPagesUntilAnEmptyOne) {
    auto s = open();
    search("");
    // An empty keyword is a valid search. The first page must be complete before scrolling starts,
    // or its request would mix with those counted below.
    ASSERT_TRUE(until([&] { return s->carTypeList.size() == 20 && loadingDone(); }));
    // Dragged to its end: pages 2 and 3 bring 32, an empty page 4 ends the list, and nothing follows.
    EXPECT_EQ(
        AppTestEnv::scrollToEnd(
            *s->tableView, kModelPath, [&] { return !s->isLoading && loadingDone(); }, [&] { return !s->hasMore; }),
        3u);
    // 20 from the first page and 32 from the next two. The last request being page 4 shows that
    // the empty page ended the list.
    EXPECT_EQ(s->carTypeList.size(), 52u);
    EXPECT_EQ(s->footerView->loadText->text(), "加载完成");
    EXPECT_EQ(server->lastRequest(kModelPath)->data["pageNo"], 4);
}

TEST_F(CarModelSearchTest, ALateReplyForAnEarlierKeywordNeverFillsTheNewList) {
    auto s = open();
    // Only the first search is delayed. The test waits until that request is out before searching
    // again; otherwise the delay could fall on the second keyword.
    server->script(kModelPath, sandbox::Scripted::delayed(std::chrono::milliseconds(1500)), 1);
    search("丰田");
    ASSERT_TRUE(until([&] { return requestCount(kModelPath) == 1; }));
    search("奥迪");
    ASSERT_TRUE(until([&] { return !s->carTypeList.empty() && loadingDone(); }));
    // Longer than the 1.5 second delay, so the old reply has had its time to arrive before the
    // list is counted. An earlier check would pass without proving anything.
    driver().wait(2);
    ASSERT_EQ(s->carTypeList.size(), 3u);
    for (const auto& m : s->carTypeList) EXPECT_NE(m.typeDescription->find("奥迪"), std::string::npos);
}

TEST_F(CarModelSearchTest, TheEmptyStatesTellWhyAndOnlyANetworkFailureRetries) {
    auto s = open();
    search("拖拉机");
    ASSERT_TRUE(until([&] { return s->nullView && !s->isLoading && loadingDone(); }));
    EXPECT_TRUE(shows("无符合条件的车型品牌"));
    EXPECT_FALSE(s->nullView->needTouch());

    server->script(kModelPath, sandbox::Scripted::reply("300", "车型库维护中"), 1);
    search("大众");
    // The empty view already exists from the search before, so the wait is for its new text and
    // not for the view.
    ASSERT_TRUE(until([&] { return s->nullView->descInfo() == "车型库维护中" && loadingDone(); }));
    EXPECT_FALSE(s->nullView->needTouch());

    // Dropped once only, so the tap on the empty view repeats the search and gets the ordinary
    // reply: 12 models for the same keyword.
    server->script(kModelPath, sandbox::Scripted::drop(), 1);
    search("大众");
    ASSERT_TRUE(until([&] { return s->nullView->needTouch() && loadingDone(); }));
    EXPECT_TRUE(shows("由于网络原因加载失败，请点击重新加载"));
    ASSERT_TRUE(tapId("ci.modelsEmpty"));
    ASSERT_TRUE(until([&] { return s->carTypeList.size() == 12 && loadingDone(); }));
    // The empty view is hidden rather than removed, and the table has to be shown again in its
    // place.
    EXPECT_TRUE(s->nullView->isHidden());
    EXPECT_FALSE(s->tableView->isHidden());
}

TEST_F(CarInsuranceFormsTest, TheAdditionalFormHandsItsListBackOnce) {
    show(KXMallViewBaseController::create());
    auto use = input("carUseNature", "21", std::nullopt, "使用性质");
    use->selectValueList = std::vector<KXCICarInfoValue>{{"家庭自用", "家庭自用"}, {"企业非营业", "企业非营业"}};
    auto form = KXCIAdditionInfoViewController::create();
    form->setAdditionInfoList({use, input("loanFlag", "20", "0", "是否贷款车")});
    int handed = 0;
    size_t items = 0;
    // Counts the calls and notes the list's size, so a second handover is caught even if it
    // brought the same list.
    form->additionInputCallback = [&](const KXCIFillTypeList& list) {
        ++handed;
        items = list.size();
    };
    nav->presentViewController(ui::NavigationController::createWithRoot<KXNavigationController>(form), false);
    driver().wait(0.5);
    EXPECT_TRUE(shows("信息补录"));
    ASSERT_TRUE(tapText("使用性质"));
    driver().wait(0.5);
    // Done without turning the wheel takes the first row.
    ASSERT_TRUE(driver().tap(*form->pickerView->doneButton()));
    driver().wait(0.5);
    EXPECT_EQ(use->value.value_or(""), "家庭自用");
    ASSERT_TRUE(tapId("ci.additionDone"));
    // The result of this tap does not matter. With the direct done() below it makes three
    // attempts, and the callback may run for just one of them.
    tapId("ci.additionDone");
    form->done();
    EXPECT_EQ(handed, 1);
    // The whole list is handed back, including the loan flag that was not touched.
    EXPECT_EQ(items, 2u);
    // It stays until the back item closes it, handing nothing more.
    EXPECT_TRUE(shows("信息补录"));
    form->backToRootViewController();
    ASSERT_TRUE(driver().waitUntil([&] { return !nav->presentedViewController(); }));
    EXPECT_FALSE(driver().findByText("信息补录"));
    EXPECT_EQ(handed, 1);
}
