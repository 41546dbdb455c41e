/*
 * Checks a handler that watches the keyboard for a form, and text fields that group, inset or mark
 * their contents. Making a field first responder raises the simulated keyboard, and the handler
 * then tells its delegate, works out how far the field is covered, and acts on taps and scroll
 * positions until the keyboard goes. It does so only while listening, so the fixture starts it in
 * SetUp and stops it in TearDown. The field tests type through the driver and compare the text and
 * the caret.
 */
#include <memory>
#include <string>
#include <vector>

#include "WidgetTestEnv.h"
#include "kit/widgets/KXGetCheckView.h"
#include "kit/widgets/KXInputCell.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "kit/widgets/KXTextField.h"
#include "kit/widgets/UITextFieldEx.h"
#include "platform/ca/Layer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

struct RecordingKeyboardDelegate : KXKeyboardHandlerDelegate {
    // One list for the notices keeps their order; the offsets are apart because they come only
    // when a field would be covered.
    std::vector<std::string> calls;
    std::vector<double> offsets;
    void keyboardShow() override { calls.push_back("show"); }
    void keyboardHide() override { calls.push_back("hide"); }
    void keyboardWillHide() override { calls.push_back("willHide"); }
    void keyboardChangeFrame(const gfx::Rect&) override { calls.push_back("change"); }
    void keyboardWillChangeFrame(const gfx::Rect&) override { calls.push_back("willChange"); }
    void inputViewWillCoveredWithOffset(ui::View&, double offset) override { offsets.push_back(offset); }
};

class KeyboardHandlerTest : public WidgetTest {
protected:
    std::shared_ptr<ui::View> form;
    std::shared_ptr<RecordingKeyboardDelegate> delegate = std::make_shared<RecordingKeyboardDelegate>();
    std::shared_ptr<KXKeyboardHandler> handler;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<ui::Button> button;
    int buttonTaps = 0;

    void SetUp() override {
        WidgetTest::SetUp();
        form = ui::View::create(gfx::Rect{0, 64, 320, 504});
        window().addSubview(form);
        auto box = ui::View::create(gfx::Rect{0, 200, 320, 200});
        form->addSubview(box);
        field = ui::TextField::create(gfx::Rect{10, 100, 300, 40});  // bottom at 64 + 200 + 140 = 404 in the window
        box->addSubview(field);
        button = ui::Button::create(gfx::Rect{10, 10, 100, 40});
        button->addAction(ui::ControlEvent::TouchUpInside, [this](ui::Control&) { ++buttonTaps; });
        form->addSubview(button);
        // The form is the view whose taps the handler watches.
        handler = KXKeyboardHandler::createWithDelegateView(delegate, form);
        handler->startListen();
    }
    void TearDown() override {
        // Stops listening before the base fixture takes the environment down.
        handler->stopListen();
        WidgetTest::TearDown();
    }
};

TEST_F(KeyboardHandlerTest, ReportsHowFarTheKeyboardWouldCoverTheField) {
    // Must be set before the field takes focus, because the offset is worked out while the
    // keyboard comes up.
    handler->inputView = field;
    ASSERT_TRUE(field->becomeFirstResponder());
    // The keyboard's top is at 568 - 216 = 352; the field's bottom at 404.
    ASSERT_EQ(delegate->offsets.size(), 1u);
    // 404 - 352 = 52.
    EXPECT_EQ(delegate->offsets[0], 52);
    EXPECT_EQ(handler->keyboardFrame, gfx::Rect(0, 352, 320, 216));
    EXPECT_TRUE(handler->isKeyboardShown());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willChange", "change", "show"}));

    field->resignFirstResponder();
    EXPECT_EQ(handler->keyboardFrame, gfx::Rect());
    // The handler forgets the field when the keyboard goes, so the input view has to be set again
    // for each edit.
    EXPECT_FALSE(handler->inputView.lock());
    EXPECT_EQ(delegate->calls.back(), "hide");
}

TEST_F(KeyboardHandlerTest, AFieldAboveTheKeyboardOrNoFieldGivesNoOffset) {
    field->setFrame({10, 0, 300, 40});  // bottom at 304, above the keyboard
    handler->inputView = field;
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(delegate->offsets.empty());
    field->resignFirstResponder();
    ASSERT_TRUE(field->becomeFirstResponder());  // no input view set now
    EXPECT_TRUE(delegate->offsets.empty());
    EXPECT_EQ(delegate->calls.back(), "show");
}

TEST_F(KeyboardHandlerTest, TapsEndEditingOnlyWhileTheKeyboardIsUp) {
    ASSERT_TRUE(driver().tap(*button));
    EXPECT_EQ(buttonTaps, 1);  // keyboard hidden: the tap reaches the form's control

    ASSERT_TRUE(field->becomeFirstResponder());
    // This point is on the form's background: the button ends at x 110, and the field begins at y
    // 364 in the window.
    driver().tapAt({300, 100});
    driver().wait(0.5);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());

    handler->tapToDismiss = false;
    ASSERT_TRUE(field->becomeFirstResponder());
    driver().tapAt({300, 100});
    driver().wait(0.5);
    // With tapToDismiss off the same tap leaves the focus where it was.
    EXPECT_TRUE(field->isFirstResponder());

    // A tap on another text input moves the focus there, keyboard up.
    handler->tapToDismiss = true;
    // In the window it covers y 264 to 344, just above the keyboard's top at 352, so the tap can
    // reach it.
    auto notes = ui::TextView::create(gfx::Rect{10, 200, 300, 80});
    form->addSubview(notes);
    ASSERT_TRUE(driver().tap(*notes));
    driver().wait(0.5);
    EXPECT_TRUE(notes->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
}

TEST_F(KeyboardHandlerTest, AScrollViewSlidForTheKeyboardIsPutBackWhenItGoes) {
    // A form that slides its scroll view so the edited field comes to the top.
    auto scroll = ui::ScrollView::create(gfx::Rect{0, 0, 320, 504});
    scroll->setContentSize({320, 1000});
    form->addSubview(scroll);
    auto first = ui::TextField::create(gfx::Rect{10, 400, 300, 40});
    auto second = ui::TextField::create(gfx::Rect{10, 600, 300, 40});
    scroll->addSubview(first);
    scroll->addSubview(second);
    struct Sliding : ui::TextFieldDelegate {
        ui::ScrollView* scroll = nullptr;
        // Uses the field's own y as the offset, so the fields at 400 and 600 give exactly those
        // offsets.
        void textFieldDidBeginEditing(ui::TextField& f) override { scroll->setContentOffset({0, f.frame().y()}); }
    };
    auto sliding = std::make_shared<Sliding>();
    sliding->scroll = scroll.get();
    first->delegate = sliding;
    second->delegate = sliding;
    handler->restoredScrollView = scroll;
    // An offset other than 0 tells a true restore from a jump back to the top.
    scroll->setContentOffset({0, 30});

    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(scroll->contentOffset().y, 400);
    ASSERT_TRUE(second->becomeFirstResponder());  // from field to field the keyboard stays
    // The handler must not take the 400 left by the first field as the place to return to; the
    // check at the end expects the 30 from before any editing.
    EXPECT_EQ(scroll->contentOffset().y, 600);
    // With the offset at 600 this is content y 300 - 64 + 600 = 836, well below the second field's
    // end at 640.
    driver().tapAt({300, 300});  // beside the fields
    ASSERT_TRUE(driver().waitIdle());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_EQ(scroll->contentOffset().y, 30);
}

TEST_F(KeyboardHandlerTest, ADelegateWithOnlyWillHideHearsOnlyThat) {
    // The other callbacks have default bodies, so a delegate overrides just those it needs.
    struct OnlyWillHide : KXKeyboardHandlerDelegate {
        int willHide = 0;
        void keyboardWillHide() override { ++willHide; }
    };
    auto only = std::make_shared<OnlyWillHide>();
    // The delegate is replaced while the handler is already listening, and the next notices go to
    // the new one.
    handler->delegate = only;
    ASSERT_TRUE(field->becomeFirstResponder());
    field->resignFirstResponder();
    EXPECT_EQ(only->willHide, 1);
    // After this a full rise and fall of the keyboard leaves the count at 1. TearDown calls
    // stopListen again, so a second call has to be harmless.
    handler->stopListen();
    ASSERT_TRUE(field->becomeFirstResponder());
    field->resignFirstResponder();
    EXPECT_EQ(only->willHide, 1);
}

using GroupedFieldTest = WidgetTest;

TEST_F(GroupedFieldTest, TypingGroupsInFoursAndDeletingDropsTheTrailingBlank) {
    auto field = KXTextField::create(gfx::Rect{10, 100, 300, 40});
    field->setAutoSpace(true);
    window().addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(driver().typeText("123456789"));
    // A blank goes in when a fifth character follows a group, so a full group at the end has none
    // behind it.
    EXPECT_EQ(field->text(), "1234 5678 9");
    ASSERT_TRUE(driver().deleteBackward());
    // Removing the 9 would leave "1234 5678 " with a blank at the end, which is dropped as well.
    EXPECT_EQ(field->text(), "1234 5678");
    ASSERT_TRUE(driver().deleteBackward());
    EXPECT_EQ(field->text(), "1234 567");
}

TEST_F(GroupedFieldTest, TypingInTheMiddlePutsTheDigitsAtTheCaret) {
    auto field = KXTextField::create(gfx::Rect{10, 100, 300, 40});
    field->setAutoSpace(true);
    window().addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(driver().typeText("12345678"));
    // Caret after "12": the digits go there and the caret follows them.
    field->setSelectedRange({2, 0});
    ASSERT_TRUE(driver().typeText("ab"));
    // The characters become 12ab345678 and are grouped afresh. The caret follows the b at 4,
    // before the blank.
    EXPECT_EQ(field->text(), "12ab 3456 78");
    EXPECT_EQ(field->selectedRange(), (ui::TextRange{4, 0}));
    ASSERT_TRUE(driver().typeText("c"));
    // The c is the fifth character and opens the second group. Five characters and one blank stand
    // before the caret, hence 6.
    EXPECT_EQ(field->text(), "12ab c345 678");
    EXPECT_EQ(field->selectedRange(), (ui::TextRange{6, 0}));
    // Deleting just after a grouping blank removes the character before it.
    field->setSelectedRange({5, 0});
    ASSERT_TRUE(driver().deleteBackward());
    // Position 5 is just behind the blank, so the b before it goes. The rest closes up to
    // 12ac345678, and the caret stands after "12a" at 3.
    EXPECT_EQ(field->text(), "12ac 3456 78");
    EXPECT_EQ(field->selectedRange(), (ui::TextRange{3, 0}));
}

TEST_F(GroupedFieldTest, SetTextRegroupsOnlyWithAutoSpace) {
    struct Case {
        bool autoSpace;
        const char* in;
        const char* out;
    };
    // Blanks in the given text are dropped before grouping: "1234 56 78" is read as 12345678.
    for (const Case& c : {Case{true, "1234 56 78", "1234 5678"}, Case{true, "1", "1"},
                          Case{true, "123456789", "1234 5678 9"}, Case{false, "1234 56 78", "1234 56 78"}}) {
        auto field = KXTextField::create();
        field->setAutoSpace(c.autoSpace);
        field->setText(c.in);
        EXPECT_EQ(field->text(), c.out) << c.in;
    }
    // Turning it on later does not regroup what is there.
    auto field = KXTextField::create();
    field->setText("12345678");
    field->setAutoSpace(true);
    EXPECT_EQ(field->text(), "12345678");
}

TEST_F(GroupedFieldTest, WithoutAutoSpaceTypingInsertsAtTheCaret) {
    auto field = KXTextField::create(gfx::Rect{10, 100, 300, 40});
    window().addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(driver().typeText("1256"));
    field->setSelectedRange({2, 0});
    ASSERT_TRUE(driver().typeText("34"));
    EXPECT_EQ(field->text(), "123456");
}

TEST_F(GroupedFieldTest, InsetFieldRectAndRows) {
    auto ex = UITextFieldEx::create(gfx::Rect{0, 0, 200, 40});
    ex->setLeftPadding(10);
    ex->setRightPadding(10);
    // The paddings come off the width: 200 - 10 - 10 = 180. Shown and edited text share one
    // rectangle, so the text does not shift when editing starts.
    EXPECT_EQ(ex->textRectForBounds(ex->bounds()), gfx::Rect(10, 0, 180, 40));
    EXPECT_EQ(ex->editingRectForBounds(ex->bounds()), gfx::Rect(10, 0, 180, 40));
    ex->setIsActive(true);
    EXPECT_EQ(ex->layer()->borderWidth(), 1);
    EXPECT_TRUE(ex->layer()->borderColor().approxEquals(gfx::Color::fromHex(0xFF989C)));

    // Without the extra argument the view has no check button, so code using sendCheck must test
    // it first.
    EXPECT_FALSE(KXGetCheckView::createWithFrame({0, 0, 320, 44})->sendCheck);
    auto check = KXGetCheckView::createWithFrameAuthcode({0, 0, 320, 44}, true);
    ASSERT_TRUE(check->sendCheck);
    // The last subview lies on top of the others.
    EXPECT_EQ(check->subviews().back(), check->sendCheck);

    auto cell = KXInputCell::createWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "input");
    EXPECT_TRUE(cell->textLab->isHidden());
    EXPECT_EQ(cell->textLab->numberOfLines(), 2);
    // Grouping is off in a new cell; a screen that wants it has to turn it on.
    EXPECT_FALSE(cell->textField->autoSpace);
}
