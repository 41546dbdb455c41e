/*
 * Drives the quote screen through taps and typed text, then compares what it shows with the last
 * request the server object received. The first test walks through the additional form step by
 * step, and the others reach the same state through reachQuotation(). From there a change to the
 * cover, area or driver waits until the next button sends it to be calculated; the same button
 * moves on once nothing is left to price. Choosing another package asks for a new quote at once.
 * The quote pointer is shared by the helpers, so it has to be set before total(), reveal() or
 * waitPriced() is called.
 */
#include <memory>
#include <string>

#include "CarInsuranceTestEnv.h"
#include "insurance/KXCIAdditionInfoViewController.h"
#include "insurance/KXCIRecipiViewController.h"
#include "kit/widgets/KXKXMallOrderListFilterView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

// The quote as the member meets it after the vehicle form: the insurer first asks for more, then
// quotes the three packages, and prices every change again.
class CarInsuranceQuoteTest : public CarInsuranceTestEnv {
protected:
    std::shared_ptr<KXCIQuoteViewController> quote;

    // Through the additional inputs to the first quotation.
    void reachQuotation() {
        quote = openQuote();
        ASSERT_TRUE(quote);
        ASSERT_TRUE(untilSettled([&] { return additionForm() != nullptr; }));
        auto form = additionForm();
        ASSERT_TRUE(tapText("使用性质"));
        driver().wait(0.5);
        // Done is tapped without turning the picker, so the row it opened on is taken; the first
        // test sees it sent as 家庭自用.
        ASSERT_TRUE(driver().tap(*form->pickerView->doneButton()));
        driver().wait(0.5);
        ASSERT_TRUE(tapId("ci.additionDone"));
        ASSERT_TRUE(driver().waitUntil([&] { return !nav->presentedViewController(); }));
        // The list is still empty while the form is up, so a filled list marks the second,
        // successful reply.
        ASSERT_TRUE(untilSettled([&] { return !quote->quoteList.empty() && loadingDone(); }));
    }
    // The additional form the quote presented, in its navigation controller.
    std::shared_ptr<KXCIAdditionInfoViewController> additionForm() {
        // Both casts pass null through, so this can be polled before anything is presented and
        // simply gives null until the form is there.
        auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
        return presented ? std::dynamic_pointer_cast<KXCIAdditionInfoViewController>(presented->topViewController())
                         : nullptr;
    }
    // Scrolls the quote so the row is in view, as the member does.
    void reveal(int section, int row) {
        // Sections as the tests use them: 1 is compulsory cover (row 0 the switch, row 1 the start
        // date), 2 is area and driver (row 0 the area, row 1 the driver check box, row 4 near the
        // driver's fields).
        quote->tableView->scrollToRowAtIndexPath({section, row}, ui::TableViewScrollPosition::Middle, false);
        driver().wait(0.3);
    }
    std::string total() { return quote->totalPriceLab->text(); }
    // The title doubles as the state of the screen: 修改报价 while a change is unpriced, 下一步 once the
    // price is current.
    std::string nextTitle() { return titleOf(*quote->nextBtn); }
    void next() { ASSERT_TRUE(tapId("ci.quoteNext")); }
    void waitPriced() {
        // Works only for a calculation that succeeds. A refused or dropped one leaves
        // quotesChanged true, so those tests wait for the alert instead.
        ASSERT_TRUE(until([&] { return !quote->quotesChanged && loadingDone(); }));
        driver().wait(0.3);
    }
};

TEST_F(CarInsuranceQuoteTest, TheFirstQuoteAsksForMoreThenQuotesThePopularPackage) {
    quote = openQuote();
    ASSERT_TRUE(quote);
    ASSERT_TRUE(untilSettled([&] { return additionForm() != nullptr; }));
    // The hidden field is dropped before the form shows; the table stays empty meanwhile.
    auto form = additionForm();
    EXPECT_EQ(form->additionInfoList.size(), 3u);
    EXPECT_EQ(total(), "总计:0.00元");
    EXPECT_EQ(server->lastRequest(kQuotePath)->data["packageType"], "luxury");
    EXPECT_EQ(server->lastRequest(kQuotePath)->data["vehicleInfo"]["vehicleId"], "SVW7167B");
    shot("ci-additional.png");
    ASSERT_TRUE(tapText("使用性质"));
    driver().wait(0.5);
    ASSERT_TRUE(driver().tap(*form->pickerView->doneButton()));
    driver().wait(0.5);
    ASSERT_TRUE(tapId("ci.additionDone"));
    // The form goes by itself and the quotation shows, with no step back.
    ASSERT_TRUE(driver().waitUntil([&] { return !nav->presentedViewController(); }));
    ASSERT_TRUE(untilSettled([&] { return !quote->quoteList.empty() && loadingDone(); }));
    // This is already the second quote request: the answer from the form travels inside
    // vehicleInfo, next to the vehicle's own fields.
    EXPECT_EQ(server->lastRequest(kQuotePath)->data["vehicleInfo"]["carUseNature"], "家庭自用");
    EXPECT_FALSE(driver().findByText("信息补录"));
    EXPECT_EQ(nav->topViewController(), quote);
    EXPECT_TRUE(shows("精确报价"));
    // 朗逸 at 119,900.00: damage 2,068.80, third party 500,000 at 1,500.00, driver 42.00, passengers
    // 4 × 27.00, theft 707.51, glass 227.81, no deductible 15% of the first two 535.32: 5,189.44 in all,
    // with compulsory insurance 950.00 and the tax 300.00.
    EXPECT_EQ(total(), "总计:6439.44元");
    EXPECT_EQ(quote->pointLab->text(), "可获得518现金券");
    EXPECT_TRUE(shows("第三者责任险"));
    EXPECT_TRUE(shows("50万"));
    EXPECT_TRUE(shows("1500.00"));
    EXPECT_EQ(nextTitle(), "下一步");
    EXPECT_TRUE(quote->useForce);
}

TEST_F(CarInsuranceQuoteTest, SwitchingCompulsoryOffIsPricedAndItsItemsStayOutOfTheOrder) {
    reachQuotation();
    reveal(1, 0);
    ASSERT_TRUE(tapId("ci.forceSwitch"));
    // The switch flips the flag on the screen alone; the total changes after next() has priced it.
    EXPECT_FALSE(quote->useForce);
    EXPECT_EQ(nextTitle(), "修改报价");
    // The compulsory section keeps its switch and its start date.
    reveal(1, 1);
    EXPECT_TRUE(shows("交强险投保时间"));
    next();
    waitPriced();
    auto data = server->lastRequest(kCalculatePath)->data;
    // A recalculation goes out as "optional" although the luxury package was quoted, and its items
    // sit under that same key.
    EXPECT_EQ(data["packageType"], "optional");
    EXPECT_EQ(data["optional"]["forceFlag"], "0");
    EXPECT_EQ(data["optional"]["cov_600"], "500000");
    EXPECT_EQ(data["agreedDriver"], false);
    // 6,439.44 less 950.00 compulsory and 300.00 tax leaves the 5,189.44 of the commercial part.
    EXPECT_EQ(total(), "总计:5189.44元");
    EXPECT_EQ(nextTitle(), "下一步");
    // Nothing is unpriced now, so the same button opens the recipient screen instead of
    // calculating.
    next();
    ASSERT_TRUE(untilSettled([&] { return top<KXCIRecipiViewController>() != nullptr; }));
    auto recipient = top<KXCIRecipiViewController>();
    EXPECT_EQ(recipient->totalAmount.text(), "5189.44");
    // The points equal those of the quote with compulsory cover, so they do not follow the grand
    // total.
    EXPECT_EQ(recipient->points.plainText(), "518");
    EXPECT_EQ(recipient->forceInsureInfos.size(), 0u);
    ASSERT_TRUE(recipient->carInfo);
    EXPECT_EQ(recipient->carInfo->vehicleId, "SVW7167B");
    EXPECT_EQ(recipient->carInfo->owner, "张伟");
    ASSERT_TRUE(recipient->ownerInfo);
    EXPECT_EQ(recipient->ownerInfo->plateNumber, "粤B12345");
    EXPECT_TRUE(shows("收件人信息"));
}

TEST_F(CarInsuranceQuoteTest, ATypedAmountIsAcceptedOnItsBoundsAndRefusedOutside) {
    reachQuotation();
    // Looks the cell up again on each use, so a table reload between steps cannot leave the test
    // holding an old cell.
    auto thirdParty = [&] {
        return std::dynamic_pointer_cast<KXCITableViewQuotePriceCell>(driver().findByTestId("ci.item.cov_600"));
    };
    struct Case {
        const char* typed;
        const char* stored;  // empty: refused
    };
    // The order matters: 50000 comes last because the request checked after the loop must carry
    // it. Both bounds are accepted, 1000001 is one too many, and accepted amounts are stored with
    // two decimals.
    const Case cases[] = {{"1000001", ""}, {"", ""}, {"1000000", "1000000.00"}, {"50000", "50000.00"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(thirdParty());
        ASSERT_TRUE(driver().tap(*thirdParty()->selectBtn));
        driver().wait(0.5);
        // Row 6 leads to the alert for a typed amount rather than setting a fixed one.
        ASSERT_TRUE(driver().pickRow(*quote->pickerView->pickerView(), 6));
        ASSERT_TRUE(driver().tap(*quote->pickerView->doneButton()));
        driver().wait(0.5);
        ASSERT_TRUE(alertShown());
        EXPECT_EQ(alertMessage(), "请在50000—1000000元范围内调整金额");
        auto box = ui::AlertView::visibleAlerts().back();
        box->textFieldAtIndex(0)->setText(c.typed);
        ASSERT_TRUE(driver().answerAlert("确定"));
        if (*c.stored == '\0') {
            EXPECT_EQ(alertMessage(), "输入不合法") << c.typed;
            closeAlert();
        } else {
            driver().wait(0.3);
            EXPECT_EQ(thirdParty()->fillType->value.value_or(""), c.stored);
            EXPECT_EQ(titleOf(*thirdParty()->selectBtn), c.stored);
        }
    }
    EXPECT_EQ(nextTitle(), "修改报价");
    next();
    waitPriced();
    EXPECT_EQ(server->lastRequest(kCalculatePath)->data["optional"]["cov_600"], "50000.00");
    // Third party at 50,000: 600.00, and its share of the no-deductible cover.
    EXPECT_TRUE(shows("600.00"));
}

TEST_F(CarInsuranceQuoteTest, TheChosenAreaAndANamedDriverArePricedAndChecked) {
    reachQuotation();
    reveal(2, 0);
    EXPECT_TRUE(shows("指省指价"));
    EXPECT_TRUE(shows("全国"));
    ASSERT_TRUE(tapId("ci.area"));
    driver().wait(0.5);
    ASSERT_TRUE(driver().pickRow(*quote->pickerView->pickerView(), 1));
    ASSERT_TRUE(driver().tap(*quote->pickerView->doneButton()));
    driver().wait(0.5);
    EXPECT_TRUE(shows("省内"));
    EXPECT_EQ(nextTitle(), "修改报价");

    // A named driver without data: the area was asked for, so the screen does not check the
    // driver and the insurer refuses.
    reveal(2, 1);
    ASSERT_TRUE(tapId("ci.checkBox"));
    driver().wait(0.3);
    next();
    // The insurer refuses this calculation, so quotesChanged stays true and waitPriced() would not
    // finish.
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "请填写指定驾驶员");
    closeAlert();
    auto data = server->lastRequest(kCalculatePath)->data;
    EXPECT_EQ(data["runArea"], "1");
    EXPECT_EQ(data["agreedDriver"], true);
    EXPECT_FALSE(data.contains("driverName"));
    EXPECT_EQ(nextTitle(), "修改报价");

    reveal(2, 4);
    // Both driver inputs share the placeholder 必填; tag 1 is the name and the other takes the
    // licence number.
    for (auto& f : driver().findAll<ui::TextField>())
        if (f->placeholder == "必填") {
            ASSERT_TRUE(driver().tap(*f));
            ASSERT_TRUE(driver().typeText(f->tag == 1 ? "李娜" : "440301198001011234"));
        }
    ASSERT_TRUE(tapId("ci.licenceDate"));
    driver().wait(0.5);
    ASSERT_TRUE(driver().tap(*quote->datePicker->doneButton()));
    driver().wait(0.5);
    EXPECT_TRUE(shows("2026-01-01"));
    next();
    waitPriced();
    // data is a copy of the earlier request, so it has to be fetched again to see the driver's
    // answers.
    data = server->lastRequest(kCalculatePath)->data;
    EXPECT_EQ(data["driverName"], "李娜");
    EXPECT_EQ(data["driverNum"], "440301198001011234");
    EXPECT_EQ(data["drivateDate"], "2026-01-01");
    // Five percent off every item within the province: 4,929.96 commercial, 6,179.96 with compulsory.
    EXPECT_EQ(total(), "总计:6179.96元");
}

TEST_F(CarInsuranceQuoteTest, AFailedCalculationKeepsTheChangeToPriceAgain) {
    reachQuotation();
    reveal(1, 0);
    ASSERT_TRUE(tapId("ci.forceSwitch"));
    // Scripted for one call, so the second next() below reaches the ordinary reply and is priced.
    server->script(kCalculatePath, sandbox::Scripted::drop(), 1);
    next();
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "网络请求出现异常");
    closeAlert();
    EXPECT_FALSE(hubShowing());
    // The unpriced change and the old total both survive the failure, which lets the member press
    // the button again without redoing the switch.
    EXPECT_TRUE(quote->quotesChanged);
    EXPECT_EQ(nextTitle(), "修改报价");
    EXPECT_EQ(total(), "总计:6439.44元");
    next();
    waitPriced();
    EXPECT_EQ(total(), "总计:5189.44元");
}

TEST_F(CarInsuranceQuoteTest, AnotherPackageIsQuotedAndAFailedQuoteLeavesTheScreen) {
    reachQuotation();
    auto bar = quote->filterView;
    ASSERT_TRUE(tapText("经济实惠"));
    // Waits for the package in the request, since quoteList is still filled from the first quote
    // and would satisfy the check used in reachQuotation().
    ASSERT_TRUE(until([&] {
        auto r = server->lastRequest(kQuotePath);
        return r && r->data["packageType"] == "affordable" && loadingDone();
    }));
    driver().wait(0.5);
    // Damage 2,068.80, third party 200,000 at 900.00, no deductible 445.32; compulsory 1,250.00.
    EXPECT_EQ(total(), "总计:4664.12元");
    // Has to be scripted before the tap, because choosing a package sends its quote request
    // straight away.
    server->script(kQuotePath, sandbox::Scripted::reply("300", "报价已失效，请重新填写车辆信息"), 1);
    ASSERT_TRUE(tapText("自由选择"));
    ASSERT_TRUE(until([&] { return alertShown() && loadingDone(); }));
    EXPECT_EQ(alertMessage(), "报价已失效，请重新填写车辆信息");
    closeAlert();
    // A refused quote, unlike a failed calculation, takes the member back to the vehicle form once
    // the alert is closed.
    ASSERT_TRUE(untilSettled([&] { return top<KXCIFillCarInfoViewController>() != nullptr; }));
}
