/*
 * Draws views to pixels and reads the pixels back. Whole screens go through the driver's snapshot
 * of the window, while single labels are drawn straight into a graphics context with room to spare
 * around them. Frames are in points but images are read by pixel at two pixels a point, so
 * positions are doubled before a lookup. Many checks come in pairs: ink must be present where
 * something belongs and absent just outside it.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/gfx/Context.h"
#include "platform/testing/App.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace ui {

namespace {
// Whether any pixel of rect (points) differs from background.
bool hasInk(const gfx::Image& img, const gfx::Rect& rect, const gfx::Color& background) {
    // The rectangle is scaled to pixels and its far edges are left out: {20, 20, 10, 10} at scale
    // 2 covers pixels 40 to 59 both ways. It is not clamped to the image, so callers must pass one
    // that lies inside. The tolerance of 0.1 keeps slight colour differences from counting as ink.
    double s = img.scale();
    for (int y = static_cast<int>(rect.minY() * s); y < static_cast<int>(rect.maxY() * s); ++y)
        for (int x = static_cast<int>(rect.minX() * s); x < static_cast<int>(rect.maxX() * s); ++x)
            if (!img.pixel(x, y).approxEquals(background, 0.1)) return true;
    return false;
}
}  // namespace

TEST(Render, WindowShowsBackgroundAndAButtonsTitleInk) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto bg = gfx::Color::fromHex("#F2F2F2");
    vc->view()->setBackgroundColor(bg);
    auto button = Button::create(gfx::Rect{60, 200, 200, 50});
    button->setBackgroundColor(gfx::Color::fromHex("#E4393C"));
    button->setTitleForState("立即购买", ControlStateBit::Normal);
    vc->view()->addSubview(button);

    gfx::Image img = app.driver().snapshot();
    // The window is 320 points wide and the snapshot has two pixels a point.
    EXPECT_EQ(img.pixelWidth(), 640);
    EXPECT_TRUE(img.pixel(20, 20).approxEquals(bg));
    // Two points inside the button's top left corner at (60, 200), where its plain background
    // shows.
    EXPECT_TRUE(img.pixel(2 * 62, 2 * 202).approxEquals(gfx::Color::fromHex("#E4393C")));
    gfx::Rect title = button->titleLabel()->convertRectTo(button->titleLabel()->bounds(), nullptr);
    EXPECT_TRUE(hasInk(img, title, gfx::Color::fromHex("#E4393C"))) << "white title on red";
    // The strip runs from the button's left edge at 60 to one point short of the title: 60 +
    // (title.x - 61) = title.x - 1. It must be plain red.
    EXPECT_FALSE(hasInk(img, {60, 200, title.x() - 61, 50}, gfx::Color::fromHex("#E4393C")));
}

TEST(Render, AButtonShowsAPictureLargerThanItselfWithinItsBounds) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto bg = gfx::Color::white();
    vc->view()->setBackgroundColor(bg);
    auto button = Button::create(gfx::Rect{100, 200, 80, 60});
    button->imageView()->setContentMode(ContentMode::ScaleAspectFit);
    // Fitted by aspect, the 150-point square can be at most 60 by 60 in this 80 by 60 button.
    // Drawn at its own size it would spill into the bands checked above and below.
    button->setImageForState(gfx::Image::filled({150, 150}, gfx::Color::black()), ControlStateBit::Normal);
    vc->view()->addSubview(button);

    gfx::Image img = app.driver().snapshot();
    // The button's centre is (140, 230), so this square of 20 points lies around it. The bands
    // below stop or start two points from the button's edges at 200 and 260, so blurred edges do
    // not count.
    EXPECT_TRUE(hasInk(img, {130, 220, 20, 20}, bg)) << "the picture shows in the middle";
    EXPECT_FALSE(hasInk(img, {60, 150, 160, 48}, bg)) << "nothing above the button";
    EXPECT_FALSE(hasInk(img, {60, 262, 160, 48}, bg)) << "nothing below the button";
}

TEST(Render, LabelSizeThatFitsHoldsAllItsDrawnInk) {
    struct Case {
        std::string text;
        int lines;
        double width;
    };
    // A width of 0 means that the case sets no width limit, which is why the width check is
    // skipped for it. The second case gives no line limit but a width, so it must wrap as often as
    // it needs.
    std::vector<Case> cases = {
        {"会员专享价 ¥199.00", 1, 0},
        {"每位会员每天可领取一次现金券，领取后七天内有效，过期作废。", 0, 150},
        {"Long English words wrap", 2, 120},
    };
    for (auto& c : cases) {
        auto label = Label::create();
        label->setFont(gfx::Font::system(15));
        label->setText(c.text);
        label->setNumberOfLines(c.lines);
        gfx::Size fit = label->sizeThatFits({c.width, 0});
        label->setFrame({0, 0, fit.width, fit.height});
        // Laying the text out at the measured width must give back exactly the measured size. If
        // the two disagreed even slightly, the last characters could wrap or be cut off.
        EXPECT_EQ(label->textLayout(fit.width).size(), fit) << c.text;
        EXPECT_FALSE(label->textLayout(fit.width).isTruncated()) << c.text;
        if (c.width > 0) {
            EXPECT_LE(fit.width, c.width) << c.text;
        }

        // Drawn into a larger canvas, the ink stays inside the measured size.
        gfx::Context ctx({fit.width + 40, fit.height + 40}, 2);
        // The canvas is 40 points larger each way, so this shift leaves a margin of 20 points on
        // all sides in which stray ink would show.
        ctx.translate(20, 20);
        label->draw(ctx, label->bounds());
        gfx::Image img = ctx.makeImage();
        gfx::Color clear = gfx::Color::clear();
        EXPECT_TRUE(hasInk(img, {20, 20, fit.width, fit.height}, clear)) << c.text;
        // The strip starts one point past the label's right edge and reaches the canvas edge: 20 +
        // width + 1 + 19 = width + 40. The next check does the same below the label.
        EXPECT_FALSE(hasInk(img, {20 + fit.width + 1, 0, 19, fit.height + 40}, clear)) << c.text;
        EXPECT_FALSE(hasInk(img, {0, 20 + fit.height + 1, fit.width + 40, 19}, clear)) << c.text;
    }
}

// A label sized to fit while its screen is out of the window, then placed where its frame's
// arithmetic reads its width back a hair short (65 at x 73.7 reads 64.99999999999999), draws whole
// once its screen is back: the width it measured still holds the text.
TEST(Render, ALabelMeasuredOffScreenDrawsWholeWhereverItIsPlaced) {
    testing::App app;
    auto vc = ViewController::create();
    app.setRoot(vc);
    auto offScreen = View::create(gfx::Rect{0, 0, 320, 130});
    struct Case {
        std::string text;
        double x;
    };
    // The third position also comes to 73.7, as 12.5 + 51.2 + 10, but is reached by arithmetic and
    // so may carry its own rounding error.
    const Case cases[] = {{"会员卡支付", 73.7},
                          {"在线支付", 73.7},
                          {"会员卡付款", 12.5 + 320.0 * 60 / 375 + 10},
                          {"充值卡支付", 0.1},
                          {"会员专享价 ¥199.00", 33.3}};
    std::vector<std::shared_ptr<Label>> labels;
    double y = 80;
    for (const auto& c : cases) {
        auto label = Label::create();
        label->setFont(gfx::Font::system(13));
        label->setText(c.text);
        offScreen->addSubview(label);
        // The case depends on measuring outside a window, so this is made sure of before
        // sizeToFit.
        ASSERT_FALSE(label->window());
        label->sizeToFit();
        label->setFrame({c.x, y, label->frame().width(), label->frame().height()});
        // Placed again from what the frame reads back, as a cell does beside its neighbours.
        label->setFrame({c.x, y, label->frame().width(), label->frame().height()});
        labels.push_back(label);
        y += 24;
    }
    vc->view()->addSubview(offScreen);
    // The labels are examined after their parent has joined the window, without being measured
    // again.
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(cases[i].text + " at " + std::to_string(cases[i].x));
        EXPECT_FALSE(labels[i]->isTextCut());
        EXPECT_EQ(app.driver().drawnTextFault(cases[i].text), "");
    }
}

// A reply's megabytes of text in a label: only what the label can show is laid out, and it is
// drawn exactly as a text that ends far past its frame is.
TEST(Render, ALabelLaysOutOnlyWhatItCanShow) {
    std::string huge;
    while (huge.size() < 9'000'000) huge += "会员专享 Member price 每天可领取一次现金券。\n";
    // Each repeated line takes 60 bytes in UTF-8 (12 + 14 + 33 + 1), so this keeps forty whole
    // lines and does not split a character.
    const std::string shorter = huge.substr(0, 60 * 40);  // still far more than any frame below shows
    // The cases limit the text in different ways: to one line, to three lines, and by the height
    // of the frame alone where the line count is 0.
    struct Case {
        int lines;
        gfx::Rect frame;
    } cases[] = {{1, {0, 0, 200, 20}}, {3, {0, 0, 200, 60}}, {0, {0, 0, 240, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // Both texts go through the same label setup, so the length of the text is the one
        // difference between the two images. The number of bytes laid out is handed back through
        // laidOut.
        auto draw = [&](const std::string& text, size_t* laidOut) {
            auto label = Label::create(c.frame);
            label->setFont(gfx::Font::system(14));
            label->setNumberOfLines(c.lines);
            label->setText(text);
            *laidOut = label->textLayout(c.frame.width(), c.frame.height()).text().size();
            gfx::Context ctx(c.frame.size, 2);
            label->draw(ctx, label->bounds());
            return ctx.makeImage();
        };
        size_t hugeLaidOut = 0, shorterLaidOut = 0;
        gfx::Image fromHuge = draw(huge, &hugeLaidOut);
        gfx::Image fromShorter = draw(shorter, &shorterLaidOut);
        // Over nine million bytes went in, yet fewer than 20,000 may be laid out, so the work
        // follows the frame and not the text.
        EXPECT_LT(hugeLaidOut, 20'000u);
        EXPECT_EQ(fromHuge.rgba(), fromShorter.rgba());
    }
}

TEST(Render, TheDefaultBarPictureShowsOnlyUnderABarWithoutItsOwn) {
    testing::App app;
    // The default picture is static and shared by all bars, so it must be cleared again at the end
    // or it would show up in later tests.
    NavigationBar::setDefaultBackgroundImage(gfx::Image::filled({4, 4}, gfx::Color::fromHex("#C0392B")));
    auto vc = ViewController::create();
    auto nav = NavigationController::createWithRoot(vc);
    app.setRoot(nav);
    // This colour is what must show through later, since the controller's view also lies behind
    // the bar.
    vc->view()->setBackgroundColor(gfx::Color::fromHex("#2E86C1"));
    auto bar = nav->navigationBar();
    gfx::Rect frame = bar->convertRectTo(bar->bounds(), nullptr);
    // The sample is taken 100 points right of the middle and 3 below the bar's top, away from the
    // title, then doubled into pixels.
    const int x = static_cast<int>(2 * (frame.midX() + 100)), y = static_cast<int>(2 * (frame.minY() + 3));
    app.driver().runLoop();
    EXPECT_TRUE(app.driver().snapshot().pixel(x, y).approxEquals(gfx::Color::fromHex("#C0392B")));
    // Its own empty picture on a clear bar: the view under it shows through.
    bar->setBackgroundImage(gfx::Image{});
    bar->setBackgroundColor(gfx::Color::clear());
    app.driver().runLoop();
    EXPECT_TRUE(app.driver().snapshot().pixel(x, y).approxEquals(gfx::Color::fromHex("#2E86C1")));
    NavigationBar::setDefaultBackgroundImage(gfx::Image{});
}

TEST(Render, TheDefaultBarPictureIsMadeOnceWhenABarFirstDrawsIt) {
    testing::App app;
    int made = 0;
    // Here the default is given as a function rather than a picture, so the test can count how
    // often it is made.
    NavigationBar::setDefaultBackgroundImage([&made] {
        ++made;
        return gfx::Image::filled({4, 4}, gfx::Color::fromHex("#C0392B"));
    });
    app.setRoot(ViewController::create());
    app.driver().runLoop();
    app.driver().snapshot();
    EXPECT_EQ(made, 0);  // no bar on the screen
    auto vc = ViewController::create();
    auto nav = NavigationController::createWithRoot(vc);
    app.setRoot(nav);
    auto bar = nav->navigationBar();
    gfx::Rect frame = bar->convertRectTo(bar->bounds(), nullptr);
    const int x = static_cast<int>(2 * (frame.midX() + 100)), y = static_cast<int>(2 * (frame.minY() + 3));
    app.driver().runLoop();
    EXPECT_TRUE(app.driver().snapshot().pixel(x, y).approxEquals(gfx::Color::fromHex("#C0392B")));
    // Marking the bar for redrawing makes it draw a second time, which must use the picture
    // already made; the count stays at 1.
    bar->setNeedsDisplay();
    app.driver().runLoop();
    EXPECT_TRUE(app.driver().snapshot().pixel(x, y).approxEquals(gfx::Color::fromHex("#C0392B")));
    EXPECT_EQ(made, 1);
    // Also drops the function above, which refers to the local counter and must not be called once
    // this test has returned.
    NavigationBar::setDefaultBackgroundImage(gfx::Image{});
}

}  // namespace ui
