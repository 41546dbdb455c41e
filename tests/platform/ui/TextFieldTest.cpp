#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Text.h"
#include "platform/testing/App.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldCaret.h"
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

// A text wider than the field slides left as it is typed: the caret and the character just typed
// stay in view; with the caret at the start the text slides back; a field left shows its beginning.
TEST(TextField, ALongTextSlidesToKeepTheCaretAndTheTypedEndInView) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    vc->view()->setBackgroundColor(gfx::Color::white());
    auto field = TextField::create(gfx::Rect{20, 100, 120, 40});
    field->font = gfx::Font::system(15);
    field->setPlaceholder("详细地址");
    vc->view()->addSubview(field);
    auto& d = app.driver();
    ASSERT_TRUE(d.tap("详细地址"));
    ASSERT_TRUE(field->isEditing());

    const gfx::Rect view = field->textRect();
    auto inView = [&](const gfx::Rect& r) {
        return r.x() >= view.x() - 0.5 && r.maxX() <= view.maxX() + 0.5 && r.y() >= view.y() - 0.5 &&
               r.maxY() <= view.maxY() + 0.5 && r.width() > 0;
    };
    // What the window shows inside a box of the field: the darkest pixel and the caret's colour.
    auto darkest = [&](const gfx::Rect& box) {
        auto picture = d.snapshot();
        const double k = picture.scale();
        gfx::Rect r = field->convertRectTo(box, nullptr);
        double dark = 1;
        for (int y = static_cast<int>(r.y() * k); y < static_cast<int>(r.maxY() * k); ++y)
            for (int x = static_cast<int>(r.x() * k); x < static_cast<int>(r.maxX() * k); ++x) {
                auto c = picture.pixel(x, y);
                dark = std::min(dark, (c.r + c.g + c.b) / 3);
            }
        return dark;
    };
    auto caretColour = [&] {
        auto picture = d.snapshot();
        gfx::Point c = field->convertRectTo(caretRect(*field), nullptr).center();
        return picture.pixel(static_cast<int>(c.x * picture.scale()), static_cast<int>(c.y * picture.scale()));
    };

    const std::string address = "福华三路88号大厦1201";
    size_t typed = 0;
    for (size_t at = 0; at < address.size();) {
        size_t len = 1;
        while (at + len < address.size() && (static_cast<unsigned char>(address[at + len]) & 0xC0) == 0x80) ++len;
        ASSERT_TRUE(d.typeText(address.substr(at, len)));
        at += len;
        ++typed;
        gfx::Rect last = characterRect(*field, typed - 1), caret = caretRect(*field);
        EXPECT_TRUE(inView(last)) << typed << " characters: the last one is out of view";
        EXPECT_TRUE(inView(caret)) << typed << " characters: the caret is out of view";
        EXPECT_NEAR(caret.x(), last.maxX(), 1) << typed << " characters: the caret is not after the last one";
    }
    EXPECT_EQ(field->text(), address);
    EXPECT_GT(textScroll(*field), 0) << "the text is wider than the field";
    EXPECT_LT(darkest(characterRect(*field, typed - 1)), 0.4) << "the last \"1\" is not drawn";
    EXPECT_TRUE(caretColour().approxEquals(field->effectiveTintColor(), 0.05));
    EXPECT_EQ(d.drawnTextFault(address), "");

    // The caret at the start: the text slides back, the first character in view.
    field->setSelectedRange({0, 0});
    EXPECT_EQ(textScroll(*field), 0);
    EXPECT_NEAR(caretRect(*field).x(), view.x(), 1);
    EXPECT_TRUE(inView(characterRect(*field, 0)));
    EXPECT_LT(darkest(characterRect(*field, 0)), 0.4) << "福 is not drawn";
    EXPECT_TRUE(caretColour().approxEquals(field->effectiveTintColor(), 0.05));
    // Typed in the middle, the caret stays in view.
    field->setSelectedRange({9, 0});
    ASSERT_TRUE(d.typeText("A"));
    EXPECT_TRUE(inView(caretRect(*field)));
    EXPECT_TRUE(inView(characterRect(*field, 9)));

    // Left, the field shows its beginning again.
    vc->view()->endEditing(true);
    EXPECT_EQ(textScroll(*field), 0);
    EXPECT_TRUE(inView(characterRect(*field, 0)));
}

// A field of several lines shows a text wider than itself on more lines while it is not edited,
// as high as it measures; edited, the text is one line that slides; what its height cannot hold
// ends in "…" and counts as cut.
TEST(TextField, AFieldOfSeveralLinesWrapsWhatItShowsUnlessEdited) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto field = TextField::create(gfx::Rect{20, 100, 120, 30});
    field->font = gfx::Font::system(15);
    field->numberOfLines = 0;
    vc->view()->addSubview(field);
    auto& d = app.driver();

    const std::string address = "福华三路88号大厦1201室";
    field->setText(address);
    EXPECT_PRED2([](const std::string& fault, const char* part) { return fault.find(part) != std::string::npos; },
                 d.drawnTextFault(address), "cut short")
        << "two lines in a field one line high";
    const double fits = field->sizeThatFits({120, 0}).height;
    EXPECT_GT(fits, 40) << "the field measures two lines";
    field->setFrame({20, 100, 120, fits});
    EXPECT_EQ(d.drawnTextFault(address), "");
    EXPECT_GT(field->drawnTextRect().height(), 30);

    ASSERT_TRUE(d.tap(*field));
    ASSERT_TRUE(field->isEditing());
    EXPECT_TRUE(field->shownLayout().singleLine()) << "edited, it is one line";
    EXPECT_GT(textScroll(*field), 0);
    EXPECT_EQ(d.drawnTextFault(address), "");
    vc->view()->endEditing(true);
    EXPECT_FALSE(field->shownLayout().singleLine());
    EXPECT_EQ(d.drawnTextFault(address), "");

    // A placeholder wraps the same way.
    field->setText("");
    field->setPlaceholder("请输入被保人身份证上的详细地址");
    EXPECT_EQ(d.drawnTextFault("请输入被保人身份证上的详细地址"), "");

    // Longer than its height holds: the last line ends in "…" and the text is cut.
    const std::string longer = address + "，近彩田路与深南大道交汇处的东北角";
    field->setText(longer);
    EXPECT_TRUE(field->shownLayout().isTruncated());
    EXPECT_NE(d.drawnTextFault(longer), "");
}

TEST(TextField, ASecureFieldsDotsOfTheLongestPasswordFitItsField) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto field = TextField::create(gfx::Rect{20, 100, 220, 30});
    field->font = gfx::Font::system(16);
    field->secureTextEntry = true;
    vc->view()->addSubview(field);

    // Twenty characters, the most a password takes: the system font's bullet is a whole em (320 pt).
    field->setText("abcdefghij0123456789");
    std::string dots;
    for (int i = 0; i < 20; ++i) dots += "\u2022";
    EXPECT_EQ(field->displayText(), dots);
    EXPECT_FALSE(field->shownLayout().isTruncated());
    EXPECT_LT(field->shownLayout().size().width, 220);

    // The placeholder keeps the field's own font.
    field->setText("");
    field->setPlaceholder("请重复一遍新密码");
    EXPECT_EQ(field->displayFont().family, gfx::Font::system(16).family);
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
