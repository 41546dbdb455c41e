#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/testing/App.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {
// Takes at most 11 digits and refuses to begin while locked.
class PhoneRules : public TextFieldDelegate {
public:
    bool locked = false;
    std::vector<std::string> seen;
    bool textFieldShouldBeginEditing(TextField&) override { return !locked; }
    bool textFieldShouldChangeCharactersInRange(TextField& f, TextRange r, const std::string& s) override {
        seen.push_back(std::to_string(r.location) + "," + std::to_string(r.length) + ":" + s);
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return fnd::u16len(f.text()) - r.length + fnd::u16len(s) <= 11;
    }
};
}  // namespace

TEST(TextField, DelegateVetoesAndTypingGoesAtTheCaret) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto field = TextField::create(gfx::Rect{20, 100, 280, 40});
    field->setPlaceholder("请输入手机号");
    auto rules = std::make_shared<PhoneRules>();
    field->delegate = rules;
    int changes = 0;
    field->addAction(ControlEvent::EditingChanged, [&](Control&) { ++changes; });
    vc->view()->addSubview(field);
    auto& d = app.driver();

    rules->locked = true;
    d.tap("请输入手机号");
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(d.typeText("1"));

    rules->locked = false;
    d.tap("请输入手机号");
    ASSERT_TRUE(field->isEditing());
    d.typeText("138a0013800099");
    EXPECT_EQ(field->text(), "13800138000") << "letters and the twelfth digit are refused";
    EXPECT_EQ(changes, 11);
    EXPECT_EQ(field->selectedRange(), (TextRange{11, 0}));

    field->setSelectedRange({3, 0});
    d.deleteBackward();
    EXPECT_EQ(field->text(), "1300138000");
    EXPECT_EQ(rules->seen.back(), "2,1:");
    d.typeText("9");
    EXPECT_EQ(field->text(), "13900138000");
    EXPECT_EQ(field->selectedRange(), (TextRange{3, 0}));
}

TEST(TextField, KeyboardNotificationsFollowTheFirstResponder) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto a = TextField::create(gfx::Rect{20, 100, 280, 40});
    auto b = TextField::create(gfx::Rect{20, 150, 280, 40});
    vc->view()->addSubview(a);
    vc->view()->addSubview(b);
    std::vector<std::string> names;
    double endY = 0;
    auto& nc = fnd::NotificationCenter::defaultCenter();
    auto t1 = nc.addObserver(kKeyboardWillShowNotification, [&](const fnd::Notification& n) {
        names.push_back("willShow");
        endY = n.userInfo[kKeyboardFrameEndKey]["y"].get<double>();
    });
    auto t2 =
        nc.addObserver(kKeyboardWillHideNotification, [&](const fnd::Notification&) { names.push_back("willHide"); });
    a->becomeFirstResponder();
    EXPECT_EQ(endY, 568 - kKeyboardHeight);
    b->becomeFirstResponder();
    EXPECT_FALSE(a->isEditing());
    vc->view()->endEditing(true);
    EXPECT_EQ(names, (std::vector<std::string>{"willShow", "willShow", "willHide"})) << "no hide between fields";
}

TEST(TextField, MarkedTextIsNotAskedAboutUntilCommitted) {
    testing::App app;
    auto field = TextField::create(gfx::Rect{0, 100, 200, 40});
    app.window().addSubview(field);
    auto rules = std::make_shared<PhoneRules>();
    field->delegate = rules;
    field->becomeFirstResponder();
    field->setMarkedText("z");
    field->setMarkedText("zh");
    EXPECT_TRUE(field->hasMarkedText());
    EXPECT_EQ(field->text(), "zh");
    EXPECT_TRUE(rules->seen.empty());
    field->insertText("5");
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(field->text(), "5") << "the choice replaces the composition";
}

}  // namespace ui
