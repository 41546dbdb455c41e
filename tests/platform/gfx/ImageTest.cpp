#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include "platform/gfx/GfxPrinters.h"

#include <array>
#include <cstring>
#include <fstream>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Settings.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/QRCode.h"
#include "platform/gfx/Redraw.h"
#include "support/HostilePictures.h"
#include "support/TempDir.h"

using namespace gfx;

namespace gfxtest {

// A 20x10 pixel image: left half red, right half blue, a green top row.
Image makeTestImage() {
    std::vector<unsigned char> px(20 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            unsigned char* p = &px[(y * 20 + x) * 4];
            if (y == 0) {
                p[0] = 0;
                p[1] = 255;
                p[2] = 0;
            } else if (x < 10) {
                p[0] = 255;
                p[1] = 0;
                p[2] = 0;
            } else {
                p[0] = 0;
                p[1] = 0;
                p[2] = 255;
            }
            p[3] = 255;
        }
    return Image::fromRGBA(px.data(), 20, 10, 1);
}

}  // namespace gfxtest

TEST(Image, PngRoundTripKeepsPixelsAndAlpha) {
    testsupport::TempDir dir;
    Image img = Image::draw({10, 10}, 2, [](Context& ctx) {
        ctx.fillRect({0, 0, 5, 10}, Color::red());
        ctx.fillRect({5, 0, 5, 10}, Color::blue().withAlpha(0.5));
    });
    EXPECT_EQ(img.pixelWidth(), 20);
    EXPECT_EQ(img.size(), Size(10, 10));
    auto path = dir.path() / "pic@2x.png";
    ASSERT_TRUE(img.writePNG(path));
    Image back = Image::fromFile(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.scale(), 2);  // from the @2x name
    EXPECT_EQ(back.size(), Size(10, 10));
    EXPECT_TRUE(back.pixel(2, 2).approxEquals(Color::red()));
    EXPECT_TRUE(back.pixel(15, 15).approxEquals(Color(0, 0, 1, 0.5), 2.0 / 255));
    auto bytes = img.encodePNG();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->substr(1, 3), "PNG");
    EXPECT_EQ(Image::decode(*bytes).rgba(), back.rgba());
}

// A picture read at its own size is made premultiplied in the surface its rows were read into.
TEST(Image, DecodedAtItsOwnSizeThePixelsArePremultiplied) {
    // Straight RGBA: opaque, half transparent, clear, nearly clear.
    const unsigned char rgba[] = {200, 100, 50, 255, 200, 100, 50, 128, 255, 255, 255, 0, 10, 20, 30, 1};
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = 4;
    img.height = 1;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, rgba, 0, nullptr));
    std::string bytes(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&img, bytes.data(), &size, 0, rgba, 0, nullptr));
    bytes.resize(size);
    Image back = Image::decode(bytes);
    ASSERT_EQ(back.pixelWidth(), 4);
    cairo_surface_flush(back.surface());
    const auto* px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(back.surface()));
    EXPECT_EQ(px[0], 0xFFC86432u);
    EXPECT_EQ(px[1], 0x80643219u);
    EXPECT_EQ(px[2], 0x00000000u);
    EXPECT_EQ(px[3], 0x01000000u);
    // A JPEG at its own size is opaque throughout.
    Image flat = Image::filled({16, 8}, Color::fromHex("#A02E2A"), 1);
    auto jpeg = flat.encodeJPEG(0.95);
    ASSERT_TRUE(jpeg);
    Image photo = Image::decode(*jpeg);
    ASSERT_EQ(photo.pixelWidth(), 16);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_TRUE(photo.pixel(x, y).approxEquals(Color::fromHex("#A02E2A"), 0.03));
}

TEST(Image, JpegRoundTripIsCloseAndQualityMatters) {
    testsupport::TempDir dir;
    Image img = Image::draw({64, 64}, 1, [](Context& ctx) {
        ctx.fillRect({0, 0, 64, 32}, Color::fromHex("#A02E2A"));
        ctx.fillRect({0, 32, 64, 32}, Color::fromHex("#F0E0C0"));
        ctx.fillPath(Path::ellipse({16, 16, 32, 32}), Color::blue());
    });
    auto high = img.encodeJPEG(0.95), low = img.encodeJPEG(0.1);
    ASSERT_TRUE(high && low);
    EXPECT_LT(low->size(), high->size());
    ASSERT_TRUE(img.writeJPEG(dir.path() / "photo.jpg", 0.9));
    Image back = Image::fromFile(dir.path() / "photo.jpg");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.pixelWidth(), 64);
    EXPECT_TRUE(back.pixel(2, 2).approxEquals(Color::fromHex("#A02E2A"), 0.06));
    EXPECT_TRUE(back.pixel(60, 60).approxEquals(Color::fromHex("#F0E0C0"), 0.06));
    EXPECT_TRUE(Image::decode("not an image").isNull());
    EXPECT_TRUE(Image::decode(std::string("\xFF\xD8\xFF\xE0 broken", 12)).isNull());
}

// A file cut off part way decodes to nothing, whatever size it is read at, rather than to a picture
// whose missing rows are made up.
TEST(Image, AJpegCutShortIsRefused) {
    Image img = Image::draw({200, 120}, 1, [](Context& ctx) {
        ctx.fillRect({0, 0, 200, 60}, Color::fromHex("#A02E2A"));
        ctx.fillRect({0, 60, 200, 60}, Color::fromHex("#2A60A0"));
    });
    auto bytes = img.encodeJPEG(0.9);
    ASSERT_TRUE(bytes);
    const std::string half = bytes->substr(0, bytes->size() / 2);
    struct Case {
        const char* what;
        Image::Fit fit;
    };
    for (const Case& c : {Case{"at its own size", {}}, Case{"shrunk", {50, 30, 0}}}) {
        SCOPED_TRACE(c.what);
        Image whole = Image::decode(*bytes, 1, c.fit);
        ASSERT_FALSE(whole.isNull());
        EXPECT_TRUE(
            whole.pixel(whole.pixelWidth() / 2, whole.pixelHeight() - 2).approxEquals(Color::fromHex("#2A60A0"), 0.06));
        EXPECT_TRUE(Image::decode(half, 1, c.fit).isNull());
    }
}

// Small pictures from a hostile server: a side Cairo cannot make, or a header asking for gigabytes
// before a pixel is read. Each is refused (a null image), and the process goes on.
TEST(Image, PicturesAboveTheLimitAreRefusedBeforeAnythingIsAllocated) {
    std::string wide = testsupport::blackAndWhitePNG(40000, 2);
    std::string small = testsupport::blackAndWhitePNG(16, 8);
    ASSERT_EQ(Image::decode(small).pixelWidth(), 16) << "the hand-made PNG is valid";
    EXPECT_TRUE(Image::decode(small).pixel(3, 1).approxEquals(Color::white()));

    auto jpeg = Image::filled({8, 8}, Color::red(), 1).encodeJPEG();
    ASSERT_TRUE(jpeg);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"valid PNG wider than a surface can be", wide},
        {"PNG header claiming 100000 x 100000", testsupport::withPNGHeaderSize(small, 100000, 100000)},
        {"PNG header claiming 30000 x 30000", testsupport::withPNGHeaderSize(small, 30000, 30000)},
        {"JPEG frame claiming 65000 x 65000", testsupport::withJPEGFrameSize(*jpeg, 65000, 65000)},
        {"JPEG frame claiming 5000 x 4000", testsupport::withJPEGFrameSize(*jpeg, 5000, 4000)},
    };
    for (const auto& c : cases) {
        EXPECT_LT(c.bytes.size(), 40000u) << c.what;
        EXPECT_TRUE(Image::decode(c.bytes).isNull()) << c.what;
    }
}

// Decoded to cover a box: shrunk as the rows are read, each pixel the average of those it stands
// for (transparent ones weighing nothing in the colour), the size in points kept.
TEST(Image, DecodesNoLargerThanTheBoxItCovers) {
    // Columns alternating opaque red and clear: shrunk by two, red at half alpha.
    std::vector<unsigned char> stripes(40 * 20 * 4, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; x += 2) {
            unsigned char* p = &stripes[size_t(y * 40 + x) * 4];
            p[0] = 255;
            p[3] = 255;
        }
    auto stripesPNG = Image::fromRGBA(stripes.data(), 40, 20, 1).encodePNG();
    auto blueJPEG = Image::filled({800, 400}, Color::blue(), 1).encodeJPEG();
    auto claimingJPEG =
        testsupport::withJPEGFrameSize(*Image::filled({8, 8}, Color::red(), 1).encodeJPEG(), 4096, 4096);
    ASSERT_TRUE(stripesPNG && blueJPEG);
    struct Case {
        const char* what;
        std::string bytes;
        Image::Fit fit;
        int width, height;
        Size points;
        Point probe;
        Color colour;
    } cases[] = {
        // Alternate black and white rows, four of each kind to an output row.
        {"one-bit PNG",
         testsupport::blackAndWhitePNG(400, 200),
         {100, 50, 0},
         100,
         50,
         {400, 200},
         {10, 10},
         Color(128 / 255.0, 128 / 255.0, 128 / 255.0)},
        {"PNG with alpha", *stripesPNG, {20, 10, 0}, 20, 10, {40, 20}, {7, 3}, Color(1, 0, 0, 0.5)},
        // Covering a square box: the shorter side fills it.
        {"JPEG", *blueJPEG, {100, 100, 0}, 200, 100, {800, 400}, {50, 50}, Color::blue()},
        {"JPEG claiming 4096 x 4096", claimingJPEG, {150, 90, 1334}, 150, 150, {4096, 4096}, {0, 0}, {}},
        {"cap below the box",
         testsupport::blackAndWhitePNG(400, 200),
         {400, 400, 100},
         100,
         50,
         {400, 200},
         {0, 0},
         {}},
        {"never more than the picture has",
         testsupport::blackAndWhitePNG(40, 30),
         {400, 400, 0},
         40,
         30,
         {40, 30},
         {0, 0},
         Color::black()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image img = Image::decode(c.bytes, 1, c.fit);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.pixelWidth(), c.width);
        EXPECT_EQ(img.pixelHeight(), c.height);
        EXPECT_NEAR(img.size().width, c.points.width, 0.5);
        EXPECT_NEAR(img.size().height, c.points.height, 1);
        if (c.colour.a > 0)
            EXPECT_TRUE(img.pixel(int(c.probe.x), int(c.probe.y)).approxEquals(c.colour, 3.0 / 255))
                << ::testing::PrintToString(img.pixel(int(c.probe.x), int(c.probe.y)));
    }
    // A PNG whose header claims more than its data holds is refused as it always was.
    EXPECT_TRUE(Image::decode(testsupport::withPNGHeaderSize(testsupport::blackAndWhitePNG(16, 8), 4096, 4096), 1,
                              Image::Fit{100, 100, 1334})
                    .isNull());
}

TEST(Image, ThePixelLimitIsASetting) {
    EXPECT_EQ(Image::maxPixels(), 4096 * 4096);
    fnd::Settings::shared().loadValue(fnd::Value{{"limits", {{"imageMaxPixels", 200}}}}, "");
    EXPECT_FALSE(Image::decode(testsupport::blackAndWhitePNG(20, 10)).isNull());
    EXPECT_TRUE(Image::decode(testsupport::blackAndWhitePNG(20, 11)).isNull());
    auto jpeg = Image::filled({20, 11}, Color::red(), 1).encodeJPEG();
    EXPECT_TRUE(Image::decode(*jpeg).isNull());
    fnd::Settings::resetShared();
    EXPECT_FALSE(Image::decode(*jpeg).isNull());
}

TEST(Image, NinePatchStretchKeepsTheCaps) {
    // 30x30 pixels: 10-pixel green caps around a red centre.
    Image src = Image::draw({30, 30}, 1, [](Context& ctx) {
        ctx.fillRect({0, 0, 30, 30}, Color::green());
        ctx.fillRect({10, 10, 10, 10}, Color::red());
    });
    Image nine = src.resizable(EdgeInsets{10, 10, 10, 10});
    EXPECT_TRUE(nine.isStretchable());
    Image out = Image::draw({120, 60}, 1, [&](Context& ctx) { ctx.drawImage(nine, Rect{0, 0, 120, 60}); });
    struct Probe {
        int x, y;
        Color c;
    };
    const Probe probes[] = {
        {5, 5, Color::green()},  {114, 5, Color::green()}, {5, 54, Color::green()}, {114, 54, Color::green()},
        {60, 5, Color::green()}, {5, 30, Color::green()},  // edges stay cap-thick
        {12, 30, Color::red()},  {107, 30, Color::red()},  {60, 12, Color::red()},  {60, 47, Color::red()},
    };
    for (const auto& p : probes) EXPECT_TRUE(out.pixel(p.x, p.y).approxEquals(p.c, 0.02)) << p.x << "," << p.y;
    // A plain scale would have made the green border 40 pixels wide.
    Image plain = Image::draw({120, 60}, 1, [&](Context& ctx) { ctx.drawImage(src, Rect{0, 0, 120, 60}); });
    EXPECT_TRUE(plain.pixel(30, 30).approxEquals(Color::green(), 0.02));
    // The two-number form takes the right/bottom cap from the rest.
    Image classic = src.stretchable(10, 10);
    EXPECT_EQ(classic.capInsets(), EdgeInsets(10, 10, 19, 19));
}

TEST(Image, TintScaleAndCrop) {
    Image src = gfxtest::makeTestImage();
    Image tinted = src.tinted(Color::white());
    EXPECT_TRUE(tinted.pixel(3, 5).approxEquals(Color::white()));
    Image scaled = src.scaledTo({40, 20});
    EXPECT_EQ(scaled.pixelWidth(), 40);
    EXPECT_TRUE(scaled.pixel(5, 10).approxEquals(Color::red(), 0.02));
    EXPECT_TRUE(scaled.pixel(35, 10).approxEquals(Color::blue(), 0.02));
    Image crop = src.cropped({10, 1, 10, 9});
    EXPECT_EQ(crop.pixelWidth(), 10);
    EXPECT_TRUE(crop.pixel(0, 0).approxEquals(Color::blue()));
    // A template image draws in the fill colour.
    Image out = Image::draw({20, 10}, 1, [&](Context& ctx) {
        ctx.setFillColor(Color::fromHex("#808000"));
        ctx.drawImage(src.asTemplate(), Rect{0, 0, 20, 10});
    });
    EXPECT_TRUE(out.pixel(5, 5).approxEquals(Color::fromHex("#808000"), 0.02));
}

TEST(ImageCatalog, LoadsManifestImagesAtTheirPointSize) {
    fnd::AppFolders::setResourceRoot(testsupport::sourceDir());
    ImageCatalog::reset();
    Image tab = imageNamed("tab_mall_sel");
    ASSERT_FALSE(tab.isNull());
    EXPECT_EQ(tab.size(), Size(25, 25));
    EXPECT_EQ(tab.scale(), 2);
    EXPECT_TRUE(ImageCatalog::shared().contains("nav_btn_bg"));
    Image bar = imageNamed("nav_btn_bg");
    EXPECT_EQ(bar.size(), Size(320, 64));
    EXPECT_GT(bar.pixel(10, 10).r, 0.5);  // red-brown
    // A name given with its ".png" ending finds the same image.
    EXPECT_TRUE(imageNamed("nav_btn_bg.png").sharesPixelsWith(bar));
    EXPECT_TRUE(ImageCatalog::shared().missingNames().empty());
}

TEST(ImageCatalog, MissingNameGivesLabelledPlaceholder) {
    testsupport::TempDir dir;
    ImageCatalog::reset();
    std::ofstream(dir.path() / "manifest.json")
        << R"({"images": {"ghost": {"file": "ghost.png", "width": 60, "height": 30}}})";
    ImageCatalog::shared().setFolder(dir.path());
    Image declared = imageNamed("ghost");  // declared, but the file is missing
    EXPECT_EQ(declared.size(), Size(60, 30));
    Image unknown = imageNamed("no_such_image");
    EXPECT_EQ(unknown.size(), Size(40, 40));
    // Grey field with the label's darker ink somewhere in the middle.
    EXPECT_TRUE(unknown.pixel(4, 4).approxEquals(Color::rgb255(0xE8, 0xE8, 0xE8), 0.02));
    bool ink = false;
    for (int x = 0; x < unknown.pixelWidth(); ++x)
        for (int y = 10; y < unknown.pixelHeight() - 10; ++y) ink = ink || unknown.pixel(x, y).r < 0.7;
    EXPECT_TRUE(ink);
    EXPECT_EQ(ImageCatalog::shared().missingNames(), (std::set<std::string>{"ghost", "no_such_image"}));
    EXPECT_TRUE(imageNamed("no_such_image").sharesPixelsWith(unknown));  // drawn once
    EXPECT_TRUE(ImageCatalog::shared().find("no_such_image").isNull());
    EXPECT_FALSE(ImageCatalog::shared().contains("ghost"));
    ImageCatalog::reset();
}

// The manifest's forms: sizes in fractions, the image table at the top level, and a file that is
// not JSON (no name is known then, every image is a placeholder).
TEST(ImageCatalog, ManifestFormsGiveDeclaredSizes) {
    struct Case {
        const char* manifest;
        std::optional<Size> ghost;
    };
    const Case cases[] = {
        {R"({"images": {"ghost": {"file": "ghost.png", "width": 12.5, "height": 7}}})", Size(12.5, 7)},
        {R"({"ghost": {"file": "ghost.png", "width": 30, "height": 20}})", Size(30, 20)},
        {R"({"images": {"ghost": {"file": "ghost.png", "width": 30, "height": 20})", std::nullopt},
        {R"({"images": {"ghost": "ghost.png"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        testsupport::TempDir dir;
        ImageCatalog::reset();
        std::ofstream(dir.path() / "manifest.json") << c.manifest;
        ImageCatalog::shared().setFolder(dir.path());
        EXPECT_EQ(ImageCatalog::shared().declaredSize("ghost"), c.ghost);
        EXPECT_EQ(imageNamed("ghost").size(), c.ghost.value_or(Size(40, 40)));
    }
    ImageCatalog::reset();
}

// Large pictures stay only while shown; icons stay. A picture read again shows what its file now
// holds, one kept shows what it held when read.
TEST(ImageCatalog, LargePicturesNoViewHoldsAreReadAgainIconsStay) {
    testsupport::TempDir dir;
    ImageCatalog::reset();
    // 600x600 pixels: 1.4 MB decoded each.
    auto write = [&](const std::string& name, int side, const Color& color) {
        ASSERT_TRUE(Image::filled({double(side), double(side)}, color, 1).writePNG(dir.path() / (name + ".png")));
    };
    std::string manifest = R"({"images": {)";
    for (const char* name : {"shown", "left1", "left2", "left3", "left4", "tile", "icon", "next"})
        manifest +=
            std::string(manifest.back() == '{' ? "" : ",") + "\"" + name + "\": {\"file\": \"" + name + ".png\"}";
    std::ofstream(dir.path() / "manifest.json") << manifest << "}}";
    ImageCatalog::shared().setFolder(dir.path());
    for (const char* name : {"shown", "left1", "left2", "left3", "left4"}) write(name, 600, Color::red());
    write("tile", 130, Color::red());  // 66 KB decoded, like a card of a deck
    write("icon", 40, Color::red());
    write("next", 40, Color::red());

    Image shown = imageNamed("shown");  // a view keeps it
    imageNamed("icon");
    for (const char* name : {"left1", "left2", "left3", "left4", "tile"}) imageNamed(name);
    for (const char* name : {"shown", "left1", "left2", "left3", "left4", "tile", "icon"}) {
        const std::string n = name;
        write(name, n == "icon" ? 40 : n == "tile" ? 130 : 600, Color::blue());
    }
    imageNamed("next");  // the next read lets the unused pictures over the bound go

    auto isRed = [](const std::string& name) { return imageNamed(name).pixel(5, 5).r > 0.5; };
    EXPECT_TRUE(isRed("shown"));
    EXPECT_TRUE(shown.sharesPixelsWith(imageNamed("shown")));
    EXPECT_TRUE(isRed("icon"));
    EXPECT_FALSE(isRed("left4"));  // asked for last, no view holds it: read again
    EXPECT_FALSE(isRed("left1"));
    EXPECT_FALSE(isRed("tile"));

    // A screen just gone held it: trimmed on request, not only at the next read.
    Image tile = imageNamed("tile");
    write("tile", 130, Color::red());
    EXPECT_FALSE(isRed("tile"));
    tile = {};
    ImageCatalog::shared().trimUnheld();
    EXPECT_TRUE(isRed("tile"));
    ImageCatalog::reset();
}

// Only the kept picture itself is named back: a copy stretched, tinted as a template or at
// another scale draws differently from what named() gives, and icons are not counted.
TEST(ImageCatalog, LargeNameOfKnowsOnlyTheKeptPictureItself) {
    testsupport::TempDir dir;
    ImageCatalog::reset();
    std::ofstream(dir.path() / "manifest.json")
        << R"({"images": {"back": {"file": "back.png"}, "icon": {"file": "icon.png"}}})";
    ASSERT_TRUE(Image::filled({300, 300}, Color::red(), 1).writePNG(dir.path() / "back.png"));
    ASSERT_TRUE(Image::filled({40, 40}, Color::red(), 1).writePNG(dir.path() / "icon.png"));
    ImageCatalog::shared().setFolder(dir.path());
    const Image back = imageNamed("back");
    struct Case {
        const char* what;
        Image image;
        std::string name;
    };
    for (const Case& c :
         {Case{"kept", back, "back"}, Case{"a copy", Image(back), "back"},
          Case{"stretched", back.stretchable(10, 10), ""}, Case{"template", back.asTemplate(), ""},
          Case{"rescaled", back.withScale(2), ""}, Case{"icon", imageNamed("icon"), ""},
          Case{"same look, other pixels", Image::filled({300, 300}, Color::red(), 1), ""}, Case{"null", Image(), ""}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ImageCatalog::shared().largeNameOf(c.image), c.name);
    }
    ImageCatalog::reset();
}

// A picture shown clearly smaller comes as the shrunk copy alone, the very pixels the whole one
// draws there; the whole one is read again when asked for. One shown at its size, or at a size off
// the pixel grid, comes whole.
TEST(ImageCatalog, APictureShownSmallerIsHeldShrunk) {
    testsupport::TempDir dir;
    ImageCatalog::reset();
    std::ofstream(dir.path() / "manifest.json")
        << R"({"images": {"face": {"file": "face@2x.png", "width": 53, "height": 79}}})";
    auto write = [&](const Color& color) {
        Image face = Image::draw({53, 79}, 2, [&](Context& ctx) {
            ctx.fillRect({0, 0, 53, 79}, Color::white());
            ctx.setFillColor(color);
            ctx.fillEllipse({5, 10, 40, 55});
        });
        ASSERT_TRUE(face.writePNG(dir.path() / "face@2x.png"));
    };
    write(Color::red());
    ImageCatalog::shared().setFolder(dir.path());
    auto& catalog = ImageCatalog::shared();

    Image small = catalog.named("face", {24, 38}, 2);
    EXPECT_EQ(small.pixelWidth(), 48);
    EXPECT_EQ(small.pixelHeight(), 76);
    EXPECT_EQ(small.size(), Size(24, 38));
    auto drawn = [](const Image& picture) {
        return Image::draw({30, 40}, 2, [&](Context& ctx) { ctx.drawImage(picture, Rect{3, 1, 24, 38}); }).rgba();
    };
    EXPECT_TRUE(drawn(small) == drawn(Image::fromFile(dir.path() / "face@2x.png"))) << "what the whole one draws";
    write(Color::blue());
    EXPECT_GT(imageNamed("face").pixel(50, 80).b, 0.5) << "the whole one was let go, and is read again";
    EXPECT_TRUE(catalog.named("face", {24, 38}, 2).sharesPixelsWith(small)) << "kept while held";
    const uint64_t heldPixels = small.pixelsSerial();
    small = {};
    catalog.trimUnheld();
    EXPECT_NE(catalog.named("face", {24, 38}, 2).pixelsSerial(), heldPixels) << "let go once nothing holds it";

    EXPECT_EQ(catalog.named("face", {53, 79}, 2).pixelWidth(), 106) << "shown at its size";
    EXPECT_EQ(catalog.named("face", {24.3, 38}, 2).pixelWidth(), 106) << "off the pixel grid";
    ImageCatalog::reset();
}

// A large picture of few colours is kept packed, and reads as the file holds it.
TEST(ImageCatalog, ALargeFlatPictureIsKeptPacked) {
    testsupport::TempDir dir;
    ImageCatalog::reset();
    std::ofstream(dir.path() / "manifest.json")
        << R"({"images": {"back": {"file": "back@2x.png", "width": 320, "height": 504}, )"
           R"("noise": {"file": "noise.png", "width": 600, "height": 600}}})";
    Image back = Image::draw({320, 504}, 2, [](Context& ctx) {
        for (int y = 0; y < 504; y += 4) ctx.fillRect({0, double(y), 320, 4}, Color(0.9, y / 600.0, 0.3, 1));
        ctx.setFillColor(Color(1, 1, 1, 0.25));
        ctx.fillEllipse({40, 100, 200, 200});
    });
    ASSERT_TRUE(back.writePNG(dir.path() / "back@2x.png"));
    std::vector<unsigned char> rgba(size_t(600) * 600 * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    ASSERT_TRUE(Image::fromRGBA(rgba.data(), 600, 600).writePNG(dir.path() / "noise.png"));
    ImageCatalog::shared().setFolder(dir.path());

    const Image kept = imageNamed("back");
    EXPECT_TRUE(kept.isPacked());
    EXPECT_EQ(kept.size(), Size(320, 504));
    EXPECT_TRUE(kept.rgba() == back.rgba());
    EXPECT_FALSE(imageNamed("noise").isPacked()) << "packing would not save enough";
    ImageCatalog::reset();
}

TEST(Image, NinePatchHasNoSeamsAtFractionalSizes) {
    Image solid = Image::filled({12, 12}, Color::green(), 2).resizable(EdgeInsets{5, 5, 5, 5});
    for (double w : {40.0, 101.3, 57.75}) {
        Image out = Image::draw({120, 60}, 2, [&](Context& ctx) { ctx.drawImage(solid, Rect{0.25, 0.5, w, 47.7}); });
        int seams = 0;
        for (int y = 4; y < (int)(47.7 * 2) - 2; ++y)
            for (int x = 4; x < (int)(w * 2) - 2; ++x) seams += out.pixel(x, y).a < 0.99;
        EXPECT_EQ(seams, 0) << w;
    }
}

// Caps that meet (or cross) leave the picture no middle: the row and column where they meet stretch
// over the target's middle, so a small round button picture fills a wide button.
TEST(Image, CapsLeavingNoMiddleStretchWhereTheyMeet) {
    const Image button = Image::draw({14, 14}, 2, [](Context& ctx) {
        ctx.setFillColor(Color::red());
        ctx.beginPath();
        ctx.addRoundedRect({0, 0, 14, 14}, 4);
        ctx.fill();
    });
    struct Case {
        const char* what;
        EdgeInsets caps;
    };
    for (const Case& c : {Case{"caps meeting", {7, 7, 7, 7}}, Case{"caps crossing", {9, 9, 9, 9}},
                          Case{"only the sides meeting", {0, 7, 0, 7}}}) {
        SCOPED_TRACE(c.what);
        Image out = Image::draw({120, 36}, 2, [&](Context& ctx) {
            ctx.drawImage(button.resizable(c.caps), Rect{0, 0, 120, 36});
        });
        for (auto [x, y] : {std::pair{120, 36}, std::pair{30, 36}, std::pair{200, 20}, std::pair{120, 10},
                            std::pair{16, 36}, std::pair{224, 50}})
            EXPECT_TRUE(out.pixel(x, y).approxEquals(Color::red(), 0.02)) << x << "," << y;
        // The corners stay round.
        EXPECT_LT(out.pixel(0, 0).a, 0.5);
        EXPECT_LT(out.pixel(239, 71).a, 0.5);
    }
}

TEST(Image, RedrawUsesTheOldPixelsOnlyWhenNoOneElseHoldsThem) {
    auto fill = [](const Color& c) { return [c](Context& ctx) { ctx.fillRect({0, 0, 5, 4}, c); }; };
    Image first = redraw(Image(), {10, 8}, 2, fill(Color::rgb255(255, 0, 0)));
    ASSERT_EQ(first.pixelWidth(), 20);
    // Held by no one else: the same pixels, cleared before drawing (the old red is gone).
    cairo_surface_t* pixels = first.surface();
    Image second = redraw(std::move(first), {10, 8}, 2, [](Context& ctx) {
        ctx.fillRect({5, 4, 5, 4}, Color::rgb255(0, 0, 255));
    });
    EXPECT_EQ(second.surface(), pixels);
    EXPECT_EQ(second.pixel(1, 1).a, 0);
    EXPECT_TRUE(second.pixel(15, 12).approxEquals(Color::rgb255(0, 0, 255)));
    // A copy still shown elsewhere keeps its pixels; another size or scale gets fresh ones.
    Image shown = second;
    Image third = redraw(std::move(second), {10, 8}, 2, fill(Color::rgb255(0, 255, 0)));
    EXPECT_FALSE(third.sharesPixelsWith(shown));
    EXPECT_TRUE(shown.pixel(15, 12).approxEquals(Color::rgb255(0, 0, 255)));
    EXPECT_TRUE(third.pixel(1, 1).approxEquals(Color::rgb255(0, 255, 0)));
    for (auto [size, scale] : {std::pair{Size{12, 8}, 2.0}, std::pair{Size{10, 8}, 1.0}}) {
        Image before = redraw(Image(), {10, 8}, 2, fill(Color::rgb255(0, 255, 0)));
        cairo_surface_t* old = before.surface();
        Image after = redraw(std::move(before), size, scale, fill(Color::rgb255(0, 255, 0)));
        EXPECT_NE(after.surface(), old);
        EXPECT_EQ(after.scale(), scale);
    }
}

TEST(Image, BlurSpreadsAnEdgeAndKeepsFlatAreas) {
    Image src = Image::draw({40, 20}, 1, [](Context& ctx) {
        ctx.fillRect({0, 0, 20, 20}, Color::black());
        ctx.fillRect({20, 0, 20, 20}, Color::white());
    });
    Image b = src.blurred(4);
    EXPECT_EQ(b.size(), src.size());
    EXPECT_TRUE(b.pixel(2, 10).approxEquals(Color::black(), 0.02));  // far from the edge
    EXPECT_TRUE(b.pixel(37, 10).approxEquals(Color::white(), 0.02));
    EXPECT_GT(b.pixel(19, 10).r, 0.2);  // the edge is soft now
    EXPECT_LT(b.pixel(20, 10).r, 0.8);
    EXPECT_TRUE(src.pixel(19, 10).approxEquals(Color::black()));  // the source is untouched
}

// Pixels of white from each edge to the symbol (left, top, right, bottom), and the length of the
// first dark run of its top row: the finder pattern, seven modules.
std::array<int, 5> qrMarginsAndFinder(const gfx::Image& img) {
    const int w = img.pixelWidth(), h = img.pixelHeight();
    auto dark = [&](int x, int y) { return img.pixel(x, y).r < 0.5; };
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(x, y)) {
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
    int finder = 0;
    while (left + finder < w && dark(left + finder, top)) ++finder;
    return {left, top, w - 1 - right, h - 1 - bottom, finder};
}

// The quiet zone is whole modules of whole pixels, the symbol centred in what is left over.
TEST(QRCode, TheQuietZoneIsAParameterOfWholeModulesAroundACentredSymbol) {
    struct Case {
        int side, quiet;
        int pictureSide;
        std::array<int, 5> marginsAndFinder;
    };
    // "HELLO" is a symbol of 21 modules.
    const Case cases[] = {
        {100, 4, 100, {18, 18, 19, 19, 21}},   // 29 modules of 3 pixels, 13 left over
        {100, 1, 100, {8, 8, 8, 8, 28}},       // 23 modules of 4 pixels, 8 left over
        {100, 2, 100, {8, 8, 8, 8, 28}},       // 25 modules of 4 pixels
        {515, 4, 515, {79, 79, 79, 79, 119}},  // 29 modules of 17 pixels, 22 left over
        {10, 4, 29, {4, 4, 4, 4, 7}},          // too small: one pixel a module
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " px, quiet " + std::to_string(c.quiet));
        auto img = gfx::qrCodeImage("HELLO", c.side, gfx::QRLevel::L, c.quiet);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->pixelWidth(), c.pictureSide);
        EXPECT_EQ(img->pixelHeight(), c.pictureSide);
        EXPECT_EQ(qrMarginsAndFinder(*img), c.marginsAndFinder);
        if (c.side >= 100) EXPECT_EQ(gfx::readQRCodes(*img), std::vector<std::string>{"HELLO"});
    }
    EXPECT_FALSE(gfx::qrCodeImage("HELLO", 100, gfx::QRLevel::L, -1));
}

TEST(QRCode, LevelHReadsBackAndTakesMoreModules) {
    const std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:张伟\r\nTEL;CELL:13800138000\r\nEND:VCARD\r\n";
    auto m = gfx::qrCodeImage(text, 300);
    auto h = gfx::qrCodeImage(text, 300, gfx::QRLevel::H);
    ASSERT_TRUE(m && h);
    EXPECT_EQ(gfx::readQRCodes(*h), std::vector<std::string>{text});
    EXPECT_NE(m->encodePNG(), h->encodePNG()) << "the level changes the symbol";
}
