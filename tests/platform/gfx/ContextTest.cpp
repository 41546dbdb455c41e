/*
 * Draws known shapes into small bitmaps and checks single pixels of the result, so a wrong
 * transform, clip, blend or layer shows up as a wrong colour at a chosen spot. Most tests go the
 * same way: make a Context with a size in points and a scale, draw, take the bitmap with
 * makeImage(), then probe it. Drawing calls take points while pixel() takes pixels, so at scale 2
 * a probe sits at twice its point position. Path geometry is checked without a bitmap, and PNG
 * output is checked by reading the file back.
 */
#include <gtest/gtest.h>

#include "platform/gfx/GfxPrinters.h"

#include "platform/gfx/Context.h"
#include "support/TempDir.h"

using namespace gfx;

TEST(Context, FillsStrokesAndTransforms) {
    Context ctx({100, 100}, 2);
    ctx.fillRect({0, 0, 100, 100}, Color::white());
    ctx.save();
    // The turned frame sends local (x, y) to (50 - y, 50 + x), so the 40 x 10 bar covers x 40 to
    // 50 and y 50 to 90 in points. The white probe at pixel (140, 110) is point (70, 55), which an
    // unturned bar would have covered.
    ctx.translate(50, 50);
    ctx.rotate(kPi / 2);
    ctx.fillRect({0, 0, 40, 10}, Color::red());  // turned to point down
    EXPECT_TRUE(ctx.transform().apply(Point{10, 0}).distanceTo({50, 60}) < 1e-9);
    ctx.restore();
    ctx.setStrokeColor(Color::blue());
    ctx.setLineWidth(4);
    // The stroke straddles the rectangle's edge, two points to each side, so the left side covers
    // x 8 to 12. Pixel (20, 40) is point (10, 20), in the middle of it. This relies on restore()
    // having undone the turn.
    ctx.strokeRect({10, 10, 20, 20});
    Image img = ctx.makeImage();
    EXPECT_EQ(img.pixelWidth(), 200);
    EXPECT_TRUE(img.pixel(90, 160).approxEquals(Color::red()));     // (45, 80) points
    EXPECT_TRUE(img.pixel(140, 110).approxEquals(Color::white()));  // right of the bar
    EXPECT_TRUE(img.pixel(20, 40).approxEquals(Color::blue()));     // on the stroke
    EXPECT_TRUE(img.pixel(40, 40).approxEquals(Color::white()));    // inside it
}

// Bitmaps below, at and above the 2-MiB boundary where they are placed in large pages: each starts
// transparent to its last pixel and takes drawing there, and one made after others were let go
// starts clear again.
TEST(Context, LargeBitmapsStartClearToTheirLastPixel) {
    // At four bytes a pixel these are about 0.7 MB, exactly 2 MiB, 2.9 MB, one row over 4 MiB, and
    // just over 8 MiB.
    const Size sizes[] = {{320, 568}, {512, 1024}, {640, 1136}, {1024, 1025}, {1500, 1400}};
    // Each pass leaves a blue first pixel and a red last one before its bitmap goes, so memory
    // reused without clearing would show in the checks made before drawing.
    for (int round = 0; round < 2; ++round) {
        for (Size s : sizes) {
            SCOPED_TRACE(std::to_string(int(s.width)) + "x" + std::to_string(int(s.height)));
            Context ctx(s, 1);
            Image before = ctx.makeImage();
            EXPECT_EQ(before.pixel(0, 0).a, 0);
            EXPECT_EQ(before.pixel(int(s.width) - 1, int(s.height) - 1).a, 0);
            EXPECT_EQ(before.pixel(int(s.width) / 2, int(s.height) / 2).a, 0);
            ctx.fillRect({s.width - 1, s.height - 1, 1, 1}, Color::red());
            ctx.fillRect({0, 0, 1, 1}, Color::blue());
            Image after = ctx.makeImage();
            EXPECT_TRUE(after.pixel(int(s.width) - 1, int(s.height) - 1).approxEquals(Color::red()));
            EXPECT_TRUE(after.pixel(0, 0).approxEquals(Color::blue()));
            // The left neighbour of the last pixel must stay clear: a one-point fill at scale 1
            // touches exactly one pixel.
            EXPECT_EQ(after.pixel(int(s.width) - 2, int(s.height) - 1).a, 0);
        }
    }
}

TEST(Context, RoundedRectClearsCornersAndClipLimits) {
    Context ctx({100, 100}, 1);
    // The first radius is the top left one. The centre of pixel (1, 1) is about 26 from the arc's
    // centre at (20, 20), beyond the radius of 20.
    ctx.fillPath(Path::roundedRect({0, 0, 100, 100}, CornerRadii(20, 0, 0, 0)), Color::green());
    ctx.save();
    ctx.clipToRect({50, 50, 50, 50});
    // The red covers the whole bitmap, so it is the clip alone that keeps it out of (20, 80).
    ctx.fillRect({0, 0, 100, 100}, Color::red());
    ctx.restore();
    Image img = ctx.makeImage();
    EXPECT_EQ(img.pixel(1, 1).a, 0);                              // rounded corner
    EXPECT_TRUE(img.pixel(98, 1).approxEquals(Color::green()));   // square corner
    EXPECT_TRUE(img.pixel(20, 80).approxEquals(Color::green()));  // outside the clip
    EXPECT_TRUE(img.pixel(80, 80).approxEquals(Color::red()));
}

TEST(Context, AlphaBlendModesAndMasks) {
    Image redImg = Image::filled({10, 10}, Color::red(), 1);
    Context ctx({40, 10}, 1);
    ctx.fillRect({0, 0, 40, 10}, Color::white());
    // The alpha stays set until changed, so it goes back to 1 before the grey that Multiply needs
    // opaque. Half black over white gives 0.5.
    ctx.setAlpha(0.5);
    ctx.fillRect({0, 0, 10, 10}, Color::black());
    ctx.setAlpha(1);
    ctx.fillRect({10, 0, 10, 10}, Color::fromHex("#808080"));
    // Multiply works per channel: grey 128/255 times red (1, 0, 0) leaves (128/255, 0, 0).
    ctx.drawImage(redImg, Rect{10, 0, 10, 10}, 1, BlendMode::Multiply);
    ctx.drawImage(redImg, Rect{20, 0, 10, 10}, 0.5);
    Image img = ctx.makeImage();
    EXPECT_TRUE(img.pixel(5, 5).approxEquals(Color(0.5, 0.5, 0.5, 1), 0.01));
    EXPECT_TRUE(img.pixel(15, 5).approxEquals(Color(128 / 255.0, 0, 0, 1), 0.01));
    EXPECT_TRUE(img.pixel(25, 5).approxEquals(Color(1, 0.5, 0.5, 1), 0.01));
    EXPECT_TRUE(img.pixel(35, 5).approxEquals(Color::white()));

    // Destination-in keeps what was drawn only where the mask has alpha.
    Image mask = Image::draw({20, 20}, 1, [](Context& m) { m.fillRect({0, 0, 10, 20}, Color::black()); });
    Context masked({20, 20}, 1);
    // What is drawn between begin and end is held back until the mask is applied. The mask is
    // opaque for x below 10, and its black does not reach the result: the kept half stays blue.
    masked.beginMaskedGroup();
    masked.fillRect({0, 0, 20, 20}, Color::blue());
    masked.endMaskedGroup(mask, Rect{0, 0, 20, 20});
    Image mi = masked.makeImage();
    EXPECT_TRUE(mi.pixel(5, 10).approxEquals(Color::blue()));
    EXPECT_EQ(mi.pixel(15, 10).a, 0);
}

TEST(Context, GradientShadowAndDash) {
    Context ctx({100, 40}, 1);
    // With no positions given, the two colours run evenly from x 0 to 100, so the centre of pixel
    // 50 reads about 0.505.
    ctx.fillLinearGradient({0, 0, 100, 20}, {Color::black(), Color::white()}, {}, {0, 0}, {100, 0});
    Image img = ctx.makeImage();
    EXPECT_LT(img.pixel(1, 10).r, 0.05);
    EXPECT_GT(img.pixel(98, 10).r, 0.95);
    EXPECT_NEAR(img.pixel(50, 10).r, 0.5, 0.03);

    Context sh({60, 60}, 1);
    // The shape covers 10 to 30 on both axes and its shadow 20 to 40. Probe (36, 36) is in the
    // shadow but off the shape, and (45, 45) is past the shadow's edge, where just the blur
    // reaches.
    sh.setShadow({10, 10}, 4, Color::black());
    sh.fillRect({10, 10, 20, 20}, Color::red());
    Image s = sh.makeImage();
    EXPECT_TRUE(s.pixel(15, 15).approxEquals(Color::red()));
    EXPECT_GT(s.pixel(36, 36).a, 0.5);  // shadow beyond the shape, offset down-right
    EXPECT_EQ(s.pixel(5, 5).a, 0);      // nothing up-left
    EXPECT_LT(s.pixel(45, 45).a, 0.3);  // blurred edge fades

    Context dash({100, 10}, 1);
    dash.setStrokeColor(Color::black());
    dash.setLineWidth(4);
    // Ten on, ten off from the path's start: x 5 is in the first dash and x 15 in the first gap.
    dash.setLineDash({10, 10});
    dash.beginPath();
    dash.moveTo({0, 5});
    dash.lineTo({100, 5});
    dash.stroke();
    Image d = dash.makeImage();
    EXPECT_GT(d.pixel(5, 5).a, 0.9);
    EXPECT_EQ(d.pixel(15, 5).a, 0);
}

TEST(Context, TransparencyLayerCompositesAsOne) {
    Context ctx({20, 10}, 1);
    ctx.fillRect({0, 0, 20, 10}, Color::white());
    // The half alpha applies once, to the finished layer. Applied to each fill, the left half
    // would come to 0.25 where the right has 0.5.
    ctx.beginTransparencyLayer(0.5);
    ctx.fillRect({0, 0, 20, 10}, Color::black());
    ctx.fillRect({0, 0, 10, 10}, Color::black());  // overlap does not darken twice
    ctx.endTransparencyLayer();
    Image img = ctx.makeImage();
    EXPECT_TRUE(img.pixel(5, 5).approxEquals(img.pixel(15, 5)));
    EXPECT_NEAR(img.pixel(5, 5).r, 0.5, 0.01);
}

TEST(Context, WritesPngFiles) {
    testsupport::TempDir dir;
    Context ctx({32, 16}, 2, true);
    ctx.fillRect({0, 0, 16, 16}, Color::red());
    ASSERT_TRUE(ctx.writePNG(dir.path() / "out.png"));
    // The name carries no @2x, so the scale is passed in: 64 x 32 pixels read as 32 x 16 points.
    Image back = Image::fromFile(dir.path() / "out.png", 2);
    EXPECT_EQ(back.size(), Size(32, 16));
    EXPECT_TRUE(back.pixel(60, 10).approxEquals(Color::white()));  // opaque background
    EXPECT_TRUE(back.pixel(10, 10).approxEquals(Color::red()));
    EXPECT_TRUE(writePNG(back, dir.path() / "again.png"));
    EXPECT_TRUE(std::filesystem::file_size(dir.path() / "again.png") > 0);
}

TEST(Path, ShapesLengthAndTrim) {
    Path p = Path::line({0, 0}, {100, 0});
    EXPECT_NEAR(p.length(), 100, 1e-9);
    // Trim positions are fractions of the length: 0.25 to 0.75 of 100 leaves x 25 to 75.
    Path half = p.trimmed(0.25, 0.75);
    EXPECT_NEAR(half.length(), 50, 1e-9);
    EXPECT_EQ(half.bounds(), Rect(25, 0, 50, 0));
    Path circle = Path::ellipse({0, 0, 100, 100});
    EXPECT_NEAR(circle.length(), kPi * 100, 0.5);
    EXPECT_TRUE(circle.contains({50, 50}));
    // Inside the bounding box but about 68 from the centre, past the radius of 50.
    EXPECT_FALSE(circle.contains({2, 2}));
    Path rr = Path::roundedRect({0, 0, 100, 50}, 200);  // radius clamps to fit
    EXPECT_NEAR(rr.bounds().minX(), 0, 1e-9);
    EXPECT_NEAR(rr.bounds().maxX(), 100, 1e-9);
    EXPECT_NEAR(rr.bounds().height(), 50, 1e-9);
    EXPECT_TRUE(rr.contains({50, 25}));
    Path arc;
    arc.arc({0, 0}, 10, 0, kPi / 2);
    EXPECT_NEAR(arc.currentPoint()->y, 10, 1e-9);  // clockwise on screen: +x to +y
    EXPECT_NEAR(arc.length(), kPi * 5, 0.05);
}

TEST(Context, DrawsOverACopyOfAnImage) {
    Image base = Image::filled({20, 10}, Color::red(), 2);
    // The context takes its size and scale from the image. The last check, on base, fails if it
    // drew into the image's own pixels.
    Context ctx(base);
    EXPECT_EQ(ctx.size(), Size(20, 10));
    ctx.fillRect({10, 0, 10, 10}, Color::blue());
    Image out = ctx.makeImage();
    EXPECT_EQ(out.scale(), 2);
    EXPECT_TRUE(out.pixel(5, 5).approxEquals(Color::red()));
    EXPECT_TRUE(out.pixel(35, 5).approxEquals(Color::blue()));
    EXPECT_TRUE(base.pixel(35, 5).approxEquals(Color::red()));  // the original stays
}
