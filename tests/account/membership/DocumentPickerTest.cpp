/*
 * Checks the bottom sheet that lets the user pick a document type or an insurance type from a
 * wheel. A test gives the sheet a list, shows it, and presses done or cancel; the sheet then calls
 * its delegate, and PickerListener keeps what could be read from the sheet at that moment. One
 * sheet is reused for several lists, so the tests also watch that nothing picked from one list is
 * reported for the next.
 */
#include "support/AppTestEnv.h"

#include "account/membership/GWPickerView.h"
#include "platform/ui/Button.h"

namespace {
// Copies the sheet's values inside the callback, because the same sheet is later given other
// lists. The optionals keep "nothing reported" apart from an empty text.
struct PickerListener : GWPickerViewDelegate {
    int cancels = 0, dones = 0;
    std::optional<std::string> result, idCode, insuranceCode;
    std::optional<ui::IndexPath> where;
    void pickerCancel() override { ++cancels; }
    void selectCompleteForIndexPath(GWPickerView& sheet, const std::optional<ui::IndexPath>& ip) override {
        ++dones;
        result = sheet.pickResult;
        idCode = sheet.pickIdCode;
        insuranceCode = sheet.pickInsuranceCode;
        where = ip;
    }
};

KXCardType memberDocType(const char* code, const char* name) {
    KXCardType t;
    t.certifacateCode = code;
    t.certifacateName = name;
    return t;
}
}  // namespace

class DocumentPickerTest : public AppTestEnv {
protected:
    std::shared_ptr<GWPickerView> sheet = GWPickerView::create();
    std::shared_ptr<PickerListener> listener = std::make_shared<PickerListener>();
    void SetUp() override {
        AppTestEnv::SetUp();
        show(std::make_shared<ui::ViewController>());
        sheet->delegate = listener;
    }
    void TearDown() override {
        // Takes the sheet down without animation in case a test ended early with it still showing,
        // and does so before the base class tears down.
        sheet->dismissWithAnimation(false);
        AppTestEnv::TearDown();
    }
    void done() {
        ASSERT_TRUE(driver().tap(*sheet->doneButton()));
        // Gives the sheet time to leave the screen, since a test checks its superview right
        // afterwards.
        driver().wait(1);
    }
};

TEST_F(DocumentPickerTest, DoneReportsThePickedRowAndKeepsTheCallersList) {
    std::vector<KXCardType> types = {memberDocType("01", "身份证"), memberDocType("02", "护照")};
    sheet->setIdList(types);
    sheet->showWithAnimation(true);
    // The sheet does not use this path to choose a row on the wheel; it hands it back on done, so
    // the caller knows which form row was being edited.
    sheet->setIndexPath(ui::IndexPath::make(3, 0));
    driver().wait(1);
    done();
    EXPECT_EQ(listener->result.value_or(""), "身份证");  // row 0 untouched
    EXPECT_EQ(listener->idCode.value_or(""), "01");
    EXPECT_EQ(listener->where, ui::IndexPath::make(3, 0));
    EXPECT_EQ(types.size(), 2u);
    EXPECT_FALSE(sheet->superview());

    sheet->setIdList(types);
    sheet->showWithAnimation(true);
    driver().wait(1);
    ASSERT_TRUE(driver().pickRow(*sheet->pickerView(), 1));
    done();
    EXPECT_EQ(listener->result.value_or(""), "护照");
    EXPECT_EQ(listener->idCode.value_or(""), "02");
}

TEST_F(DocumentPickerTest, NoValueOutlivesItsList) {
    sheet->setIdList({memberDocType("01", "身份证"), memberDocType("02", "护照")});
    sheet->showWithAnimation(false);
    done();
    // An insurance list does not report the document list's code, an empty list reports nothing.
    KXPolicyType type;
    type.insuranceTypeCode = "PA001";
    type.insuranceTypeName = "平安意外险";
    type.insuranceProvision = "<p>条款</p>";
    sheet->setInsuranceList({type});
    sheet->showWithAnimation(false);
    done();
    EXPECT_EQ(listener->result.value_or(""), "平安意外险");
    EXPECT_EQ(listener->insuranceCode.value_or(""), "PA001");
    // The first done left "01" in the listener, so an empty value here shows that the sheet itself
    // no longer held a document code.
    EXPECT_FALSE(listener->idCode);
    sheet->setIdList({});
    sheet->showWithAnimation(false);
    done();
    EXPECT_FALSE(listener->result);
    EXPECT_FALSE(listener->insuranceCode);
    // Done on the empty list still calls the delegate, with no values, so a delegate must be ready
    // for that.
    EXPECT_EQ(listener->dones, 3);
}

TEST_F(DocumentPickerTest, CancelTellsTheListenerOnly) {
    sheet->setIdList({memberDocType("01", "身份证")});
    sheet->showWithAnimation(false);
    ASSERT_TRUE(driver().tap(*sheet->cancelButton()));
    driver().wait(1);
    EXPECT_EQ(listener->cancels, 1);
    EXPECT_EQ(listener->dones, 0);
    EXPECT_FALSE(sheet->superview());
}
