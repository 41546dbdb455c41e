/*
 * Checks hex colour parsing and the picture helpers: choosing a variant by screen size, scaling,
 * tinting, animating, rendering views and loading library photos. Most tests make small pictures
 * of flat colour, pass them through a helper and then look at sizes or single pixels. Where a
 * helper should hand back an existing picture, the test asks whether pixels are shared, which
 * equal colours alone would not prove. Tests that depend on the screen create a simulated app
 * first, and its size and scale decide the expected numbers.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/views/ColorHex.h"
#include "core/views/ImageAddition.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/ImagePicker.h"
#include "platform/testing/App.h"

TEST(ColorHex, ReadsThreePairsWithTheGivenAlpha) {
    struct Case {
        const char* hex;
        double alpha;
        int r, g, b;
    } cases[] = {
        {"e5e5e5", 1, 229, 229, 229},      {"E5E5E5", 1, 229, 229, 229},
        {"3BBD79", 0.5, 0x3B, 0xBD, 0x79}, {"ff0000aa", 0.25, 255, 0, 0},  // only the first six characters count
        {"1G2233", 1, 1, 0x22, 0x33},                                      // a pair is read as far as its digits go
    };
    for (auto& c : cases) {
        // Alpha comes from the argument alone: for ff0000aa the result is 0.25, and the trailing
        // aa has no effect.
        auto color = colorWithHexColorAlpha(c.hex, c.alpha);
        EXPECT_DOUBLE_EQ(color.r, c.r / 255.0) << c.hex;
        EXPECT_DOUBLE_EQ(color.g, c.g / 255.0) << c.hex;
        EXPECT_DOUBLE_EQ(color.b, c.b / 255.0) << c.hex;
        EXPECT_DOUBLE_EQ(color.a, c.alpha) << c.hex;
    }
}

TEST(ImageAddition, PicksTheI6PictureOnlyOnFourPointSevenInchScreensAndTheBaseWhereThereIsNone) {
    struct Case {
        gfx::Size screen;
        // True for 375 x 667 only. The larger 414 x 736 screen goes back to the base picture, so
        // the choice is not a matter of a minimum size.
        bool i6;
    } cases[] = {{{320, 568}, false}, {{375, 667}, true}, {{414, 736}, false}};
    for (auto& c : cases) {
        testing::App app(testing::App::Options{c.screen});
        auto plain = gfx::Image::filled({10, 10}, gfx::Color::red());
        auto i6 = gfx::Image::filled({10, 10}, gfx::Color::blue());
        auto alone = gfx::Image::filled({10, 10}, gfx::Color::green());
        gfx::ImageCatalog::shared().add("bg", plain);
        gfx::ImageCatalog::shared().add("bg_i6", i6);
        gfx::ImageCatalog::shared().add("top", alone);
        EXPECT_TRUE(imageWithNamedAutoLayout("bg").sharesPixelsWith(c.i6 ? i6 : plain)) << c.screen.height;
        EXPECT_TRUE(imageWithNamedAutoLayout("top").sharesPixelsWith(alone)) << c.screen.height;
        // The catalogue is shared, so the pictures added here are cleared before the next round
        // and before the app's own pictures are looked up below.
        gfx::ImageCatalog::reset();
    }
    // The app's own pictures: the lucky draw's have no larger variant and are drawn as they are.
    testing::App app(testing::App::Options{{375, 667}});
    for (const char* name : {"kj_i_top", "lucky_bg_2", "kj_f03"}) {
        auto picked = imageWithNamedAutoLayout(name);
        EXPECT_TRUE(picked.sharesPixelsWith(gfx::ImageCatalog::shared().find(name))) << name;
        EXPECT_FALSE(picked.isNull()) << name;
    }
    // Looking for an _i6 variant that does not exist must not be recorded as a missing picture.
    EXPECT_TRUE(gfx::ImageCatalog::shared().missingNames().empty());
    EXPECT_TRUE(imageWithNamedAutoLayout("banner").sharesPixelsWith(gfx::ImageCatalog::shared().find("banner_i6")));
}

TEST(ImageAddition, ScalingNeverEnlargesAndCoversTheTarget) {
    auto photo = gfx::Image::filled({1000, 500}, gfx::Color::green(), 1);
    auto scaled = scaledToSize(photo, {100, 100});
    // The larger of the two ratios is used: 100/1000 is 0.1 and 100/500 is 0.2, so 0.2 gives 200 x
    // 100 and covers the target. The smaller ratio would give 100 x 50 and leave a gap.
    EXPECT_EQ(scaled.pixelWidth(), 200);
    EXPECT_EQ(scaled.pixelHeight(), 100);
    EXPECT_TRUE(scaledToSize(photo, {1000, 500}).sharesPixelsWith(photo));
    // The ratios here are 4 and 8. Anything above 1 would enlarge the photo, so it keeps its size.
    EXPECT_EQ(scaledToSize(photo, {4000, 4000}).size(), gfx::Size(1000, 500));

    testing::App app;
    auto small = gfx::Image::filled({400, 300}, gfx::Color::green(), 1);
    EXPECT_TRUE(scaledToMaxSize(small, {800, 800}).sharesPixelsWith(small));
    // Here too the larger ratio wins: 200/400 is 0.5 against 100/300, so the height becomes 150,
    // more than the 100 passed in.
    EXPECT_EQ(scaledToMaxSize(small, {200, 100}).size(), gfx::Size(200, 150));
}

TEST(ImageAddition, ColourPicturesAndTintKeepTransparency) {
    testing::App app;
    auto dot = imageWithColor(gfx::Color::red());
    // One pixel, not one point: at this app's scale of two pixels a point, a picture one point
    // wide would have two.
    EXPECT_EQ(dot.pixelWidth(), 1);
    EXPECT_EQ(dot.pixelHeight(), 1);
    EXPECT_TRUE(dot.pixel(0, 0).approxEquals(gfx::Color::red()));

    // A disc: transparent corners, opaque middle.
    auto disc = gfx::Image::draw({20, 20}, 2, [](gfx::Context& c) {
        c.fillPath(gfx::Path::ellipse({0, 0, 20, 20}), gfx::Color::black());
    });
    for (auto mode : {gfx::BlendMode::DestinationIn, gfx::BlendMode::Overlay}) {
        auto tinted = imageWithTintColorBlendMode(disc, gfx::Color::blue(), mode);
        EXPECT_TRUE(tinted.pixel(0, 0).isClear());
        EXPECT_TRUE(tinted.pixel(39, 39).isClear());
        // Only transparency is compared inside the loop, since the blend modes give different
        // colours: Overlay mixes the tint with the black beneath it.
        EXPECT_FALSE(tinted.pixel(20, 20).isClear());
    }
    EXPECT_TRUE(imageWithTintColor(disc, gfx::Color::blue()).pixel(20, 20).approxEquals(gfx::Color::blue()));
}

#include "platform/ca/Layer.h"
#include "platform/ui/ImageView.h"

namespace {
// Reads the scale from the presentation layer, which holds the value on screen in mid-animation.
// Returns -1 if there is none, far from any scale the test expects.
double presentedScale(ui::View& v) {
    auto value = v.layer()->presentation()->valueForKeyPath("transform.scale");
    return value ? std::get<double>(*value) : -1;
}
}  // namespace

TEST(ImageAddition, ScaleAnimationPausesResumesAndHolds) {
    testing::App app;
    auto iv = ui::ImageView::create(gfx::Rect{0, 0, 40, 40});
    app.window().addSubview(iv);
    bool finished = false;
    // One second from scale 1 to scale 2 at an even pace, so half a second in, the scale is 1.5.
    scaleWithDurationToScaleDelegate(*iv, 1, 2, [&](bool f) { finished = f; });
    app.wait(0.5);
    EXPECT_NEAR(presentedScale(*iv), 1.5, 0.01);
    pauseLayer(*iv);
    // Longer than the half second left to run, so an animation that was not really paused would
    // already have reached 2.
    app.wait(1);
    EXPECT_NEAR(presentedScale(*iv), 1.5, 0.01) << "frozen where it was";
    resumeLayer(*iv);
    // Time spent paused does not count: 0.5 + 0.25 seconds of running gives 1.75.
    app.wait(0.25);
    EXPECT_NEAR(presentedScale(*iv), 1.75, 0.01) << "continues from the pause";
    app.wait(0.5);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(presentedScale(*iv), 2, 0.01) << "stays at the target scale";
    // The finished animation is still attached to the layer under its key, which goes with the
    // scale being held at 2.
    EXPECT_NE(iv->layer()->animationForKey("ScaleTransform"), nullptr);
}

TEST(ImageAddition, ViewsRenderIntoPicturesAtTheDeviceScale) {
    testing::App app;
    auto v = ui::View::create(gfx::Rect{0, 0, 30, 20});
    v->setBackgroundColor(gfx::Color::blue());
    auto picture = getImage(*v);
    EXPECT_EQ(picture.pixelWidth(), 60);
    EXPECT_EQ(picture.pixelHeight(), 40);
    EXPECT_TRUE(picture.pixel(30, 20).approxEquals(gfx::Color::blue()));
}

TEST(ImageAddition, LibraryPicturesComeUprightAndFitTheScreen) {
    testing::App app(testing::App::Options{{320, 568}});
    // The process id keeps test runs that happen at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("vt-library-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A 800 x 400 photo, its left half red and right half blue, stored turned a quarter.
    const auto file = dir / "photo.png";
    gfx::Image::draw({800, 400}, 1, [](gfx::Context& ctx) {
        ctx.fillRect({0, 0, 400, 400}, gfx::Color::red());
        ctx.fillRect({400, 0, 400, 400}, gfx::Color::blue());
    }).writePNG(file);
    struct Case {
        sdk::PhotoOrientation orientation;
        gfx::Size full, screen;
        gfx::Color firstPixel;
    };
    // The full-screen size uses the smaller ratio so that the whole photo fits. Upright, 320/800 =
    // 0.4 gives 320 x 160. Turned to 400 x 800, 568/800 = 0.71 beats 320/400 = 0.8 and gives 284 x
    // 568.
    for (const Case& c : {Case{sdk::PhotoOrientation::Up, {800, 400}, {320, 160}, gfx::Color::red()},
                          Case{sdk::PhotoOrientation::Down, {800, 400}, {320, 160}, gfx::Color::blue()},
                          // A quarter clockwise: the stored left edge becomes the top.
                          Case{sdk::PhotoOrientation::Right, {400, 800}, {284, 568}, gfx::Color::red()},
                          // A quarter anticlockwise: the stored right edge becomes the top.
                          Case{sdk::PhotoOrientation::Left, {400, 800}, {284, 568}, gfx::Color::blue()}}) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        sdk::PhotoAsset asset{file, 1, c.orientation};
        gfx::Image full = fullResolutionImageFromALAsset(asset);
        EXPECT_EQ(full.size(), c.full);
        // The top left pixel tells the turns apart where sizes cannot: Up and Down are both 800 x
        // 400, but a half turn brings the blue side to the left.
        EXPECT_TRUE(full.pixel(0, 0).approxEquals(c.firstPixel));
        // The full-screen picture: fitted into 320 x 568 points, at the screen's two pixels a point.
        gfx::Image screen = fullScreenImageALAsset(asset);
        EXPECT_EQ(screen.size(), c.screen);
        EXPECT_EQ(screen.scale(), 2);
    }
    // A missing file gives no picture.
    EXPECT_TRUE(fullResolutionImageFromALAsset({dir / "none.png"}).isNull());
    EXPECT_TRUE(fullScreenImageALAsset({dir / "none.png"}).isNull());
    std::filesystem::remove_all(dir);
}
