#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ShotDiff.h"
#include "support/TempDir.h"

namespace {

shots::Picture fixture(const char* name) {
    auto p = shots::readPng(testsupport::sourceDir() / "tests" / "shots" / "check" / "fixtures" / name);
    EXPECT_TRUE(p) << name;
    return p.value_or(shots::Picture{});
}

// The rows y0 to y1 (excluded) of a picture.
shots::Picture band(const shots::Picture& p, int y0, int y1) {
    shots::Picture out;
    out.width = p.width;
    out.height = y1 - y0;
    out.pixels.assign(p.at(0, y0), p.at(0, y1));
    return out;
}

// Whether the pixel's neighbours span a clear edge in its red channel.
bool antiAliased(const shots::Picture& p, int x, int y) {
    int lo = 255, hi = 0;
    for (int yy = std::max(0, y - 1); yy <= std::min(p.height - 1, y + 1); ++yy)
        for (int xx = std::max(0, x - 1); xx <= std::min(p.width - 1, x + 1); ++xx) {
            lo = std::min(lo, int(p.at(xx, yy)[2]));
            hi = std::max(hi, int(p.at(xx, yy)[2]));
        }
    return hi - lo >= 96;
}

// Another rasteriser's drawing of the same screen: every anti-aliased edge pixel blended up to
// `by` levels towards the mean of the pixels around it, every `stride`-th of them.
shots::Picture jittered(const shots::Picture& p, int by, int stride = 1) {
    shots::Picture out = p;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (!antiAliased(p, x, y) || n++ % stride) continue;
            for (int k = 0; k < 3; ++k) {
                int sum = 0, count = 0;
                for (int yy = std::max(0, y - 1); yy <= std::min(p.height - 1, y + 1); ++yy)
                    for (int xx = std::max(0, x - 1); xx <= std::min(p.width - 1, x + 1); ++xx, ++count)
                        sum += p.at(xx, yy)[k];
                const int own = p.at(x, y)[k], mean = sum / count;
                out.at(x, y)[k] = uint8_t(own + std::clamp(mean - own, -by, by));
            }
        }
    return out;
}

}  // namespace

// The red-packet records as committed (9 packets, 181 coupons, a first row of 11) and as drawn
// once the sandbox gave 189 and 19: the rows of each figure, and the whole.
TEST(ShotDiffTest, AChangedFigureFailsWhereverItStands) {
    const auto before = fixture("redpacket-records-before.png");
    const auto after = fixture("redpacket-records-after.png");
    ASSERT_EQ(before.width, after.width);
    ASSERT_EQ(before.height, after.height);
    struct Case {
        const char* what;
        int y0, y1;
    } cases[] = {
        {"the whole", 0, before.height},
        {"181 to 189 coupons received", 0, 60},
        {"a first packet of 11 to 19 coupons", 300, 350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = shots::difference(band(before, c.y0, c.y1), band(after, c.y0, c.y1));
        EXPECT_NE(why.find("changed outside anti-aliased edges"), std::string::npos) << why;
    }
    // The rows between the figures did not change.
    EXPECT_EQ(shots::difference(band(before, 120, 300), band(after, 120, 300)), "");
}

TEST(ShotDiffTest, TwoDrawingsOfTheSameScreenAgree) {
    const auto drawn = fixture("redpacket-records-after.png");
    EXPECT_EQ(shots::difference(drawn, drawn), "");
    EXPECT_EQ(shots::difference(drawn, jittered(drawn, 24)), "");
    // A few edge pixels further off still pass; every one of them is a change.
    EXPECT_EQ(shots::difference(drawn, jittered(drawn, 80, 50)), "");
    EXPECT_NE(shots::difference(drawn, jittered(drawn, 80)), "");
}

// Pixels outside edges are compared exactly: a small tinted patch on a flat area fails, however few
// pixels it holds, and so does a grey level beyond rounding.
TEST(ShotDiffTest, ChangesInFlatAreasFail) {
    const auto drawn = fixture("redpacket-records-after.png");
    struct Case {
        const char* what;
        int side, by;
    } cases[] = {{"a 3-pixel patch", 3, 30}, {"one pixel", 1, 200}, {"a faint patch", 6, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto changed = drawn;
        // The white row background right of the rows' names.
        for (int y = 310; y < 310 + c.side; ++y)
            for (int x = 300; x < 300 + c.side; ++x) changed.at(x, y)[1] = uint8_t(255 - c.by);
        EXPECT_NE(shots::difference(drawn, changed), "");
    }
}

TEST(ShotDiffTest, PicturesOfAnotherSizeOrUnreadableFail) {
    const auto drawn = fixture("redpacket-records-after.png");
    EXPECT_EQ(shots::difference(drawn, band(drawn, 0, drawn.height - 1)),
              "size 640x" + std::to_string(drawn.height) + " against 640x" + std::to_string(drawn.height - 1));
    const auto missing = testsupport::sourceDir() / "tests" / "shots" / "check" / "no-such.png";
    EXPECT_EQ(shots::difference(missing, missing), "cannot read the committed picture");
}
