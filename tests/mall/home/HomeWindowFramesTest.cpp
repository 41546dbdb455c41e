#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "MallHomeTestEnv.h"
#include "kit/KXAdsScrollView.h"
#include "mall/home/KXMallHomeTextAdsCell.h"
#include "platform/ui/Window.h"

namespace homeframes {

// Pixels where two frames differ.
int differingPixels(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
    cairo_surface_flush(a.surface());
    cairo_surface_flush(b.surface());
    const unsigned char* pa = cairo_image_surface_get_data(a.surface());
    const unsigned char* pb = cairo_image_surface_get_data(b.surface());
    int sa = cairo_image_surface_get_stride(a.surface()), sb = cairo_image_surface_get_stride(b.surface());
    int n = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x) n += std::memcmp(pa + y * sa + 4 * x, pb + y * sb + 4 * x, 4) != 0;
    return n;
}

bool inside(const ca::FrameRenderer::PixelRect& r, const gfx::Rect& points) {
    return r.x >= points.minX() * 2 && r.y >= points.minY() * 2 && r.x + r.width <= points.maxX() * 2 &&
           r.y + r.height <= points.maxY() * 2;
}

}  // namespace homeframes

// The home left alone with its banner and text advertisement turning: the window's frames repaint
// the banner and the advertisement's line, nothing else, and show what a whole drawing shows.
TEST_F(MallHomeTestEnv, AWindowLeftOnTheHomeRepaintsOnlyTheTurningBannerAndLine) {
    openHome();
    auto banners = driver().findAll<KXAdsScrollView>();
    auto lines = driver().findAll<KXMallHomeTextAdsCell>();
    ASSERT_FALSE(banners.empty());
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(banners[0]->totalPages, 2);
    ASSERT_GE(lines[0]->items().size(), 2u);
    // The pictures in view have come.
    ASSERT_TRUE(driver().waitIdle()) << driver().busyReason();
    const gfx::Rect banner = banners[0]->convertRectTo(banners[0]->bounds(), nullptr).inset(-2, -2);
    const gfx::Rect line = lines[0]->convertRectTo(lines[0]->bounds(), nullptr).inset(-2, -2);
    const ui::Window& window = driver().window();
    window.drawFrame();
    const int64_t page = banners[0]->shownPage();
    const std::string text = lines[0]->adsLab->text();
    int repainted = 0;
    // Seven seconds: a turn of the banner and two of the line, a frame each tenth of a second.
    for (int step = 0; step < 70; ++step) {
        driver().wait(0.1);
        gfx::Image frame = window.drawFrame();
        for (const auto& r : window.frameChanges()) {
            // The line sits right under the banner: a rect may take in both.
            EXPECT_TRUE(homeframes::inside(r, banner.unionWith(line)))
                << "step " << step << ": " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            ++repainted;
        }
        ASSERT_EQ(homeframes::differingPixels(frame, window.snapshot()), 0) << "step " << step;
    }
    EXPECT_NE(banners[0]->shownPage(), page);
    EXPECT_NE(lines[0]->adsLab->text(), text);
    EXPECT_GT(repainted, 0);
}
