#include "kit/KXNavigationController.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "support/AppTestEnv.h"
#include "support/FontResidency.h"
#include "support/HostilePictures.h"

#include <string>

namespace {

// A screen with a full-screen named background, a middling named tile, an icon and a download.
struct PictureScreen {
    std::shared_ptr<ui::ViewController> vc;
    std::shared_ptr<ui::ImageView> background, tile, icon, download;
};

PictureScreen pictureScreen(const std::string& url, const std::string& background) {
    PictureScreen s{ui::ViewController::create()};
    auto root = s.vc->view();
    root->setBackgroundColor(gfx::Color::white());
    s.background = ui::ImageView::create(gfx::imageNamed(background));
    s.tile = ui::ImageView::create(gfx::imageNamed("kj_i2"));
    s.icon = ui::ImageView::create(gfx::imageNamed("product_back_btn"));
    s.download = ui::ImageView::create(gfx::Rect{0, 0, 150, 150});
    s.tile->setFrame({20, 320, 113, 81});
    s.icon->setFrame({150, 320, 40, 40});
    s.download->setFrame({170, 20, 150, 150});
    for (const auto& v : {s.background, s.tile, s.icon, s.download}) root->addSubview(v);
    ui::ImageLoader::shared().setImage(s.download, url);
    return s;
}

// Bold and regular text drawn off screen, in a picture too small to let the font pages go itself.
void drawSomeText(int round) {
    static const char* const lines[] = {"抓一票大的 瞄瞄别人 中奖名单 游戏规则",
                                        "许愿池 锦葵坊回复 长按二维码 旁轴镜头"};
    gfx::Image::draw({300, 60}, 1, [&](gfx::Context& ctx) {
        gfx::TextLayout(lines[round % 2], gfx::Font::boldSystem(17), gfx::Color::black()).draw(ctx, {4, 4});
        gfx::TextLayout(lines[(round + 1) % 2], gfx::Font::system(14), gfx::Color::black()).draw(ctx, {4, 30});
    });
}

}  // namespace

class NavigationPicturesTest : public AppTestEnv {};

// A screen covered by a push holds neither its large named pictures nor its downloaded ones once the
// push is done, and looks as before when a pop shows it again; a popped screen lets go of both
// kinds once it is gone, and one pushed again takes its downloaded picture back.
TEST_F(NavigationPicturesTest, CoveredAndPoppedScreensLetTheirPicturesGo) {
    auto& loader = ui::ImageLoader::shared();
    auto& catalog = gfx::ImageCatalog::shared();
    const std::string belowUrl = "https://img.club.example/nav/below", aboveUrl = "https://img.club.example/nav/above";
    for (const auto& url : {belowUrl, aboveUrl}) loader.storeImage(url, testsupport::blackAndWhitePNG(400, 400));
    loader.clearMemory();  // each view decodes its own size from the disk cache
    show(ui::ViewController::create());
    auto kx = std::dynamic_pointer_cast<KXNavigationController>(nav);
    ASSERT_TRUE(kx);

    PictureScreen below = pictureScreen(belowUrl, "lucky_bg_2");
    nav->pushViewController(below.vc, false);
    driver().runLoop();
    ASSERT_FALSE(below.download->image().isNull());
    ASSERT_EQ(catalog.largeNameOf(below.background->image()), "lucky_bg_2");
    ASSERT_EQ(catalog.largeNameOf(below.tile->image()), "kj_i2");
    EXPECT_EQ(catalog.largeNameOf(below.icon->image()), "");  // under 64 KiB: kept for the run
    const std::string belowLook = kx->capture().rgba();
    const uint64_t backgroundPixels = below.background->image().pixelsSerial();

    PictureScreen above = pictureScreen(aboveUrl, "kj_i_top");
    nav->pushViewController(above.vc, true);
    driver().wait(1);
    for (const auto& v : {below.background, below.tile, below.download}) EXPECT_TRUE(v->image().isNull());
    EXPECT_FALSE(below.icon->image().isNull());
    EXPECT_NE(gfx::imageNamed("lucky_bg_2").pixelsSerial(), backgroundPixels) << "read again: no one kept it";

    const uint64_t aboveBackground = above.background->image().pixelsSerial();
    std::weak_ptr<ui::ViewController> gone = above.vc;
    above = {};
    nav->popViewController(true);
    driver().wait(1);
    EXPECT_TRUE(gone.expired());
    EXPECT_FALSE(below.background->image().isNull());
    EXPECT_FALSE(below.tile->image().isNull());
    EXPECT_FALSE(below.download->image().isNull());
    EXPECT_TRUE(kx->capture().rgba() == belowLook) << "the screen shown again looks as it did";
    EXPECT_NE(gfx::imageNamed("kj_i_top").pixelsSerial(), aboveBackground) << "gone with the popped screen";

    // Popped while still held, then pushed again: its download comes back.
    PictureScreen again = pictureScreen(aboveUrl, "kj_i_top");
    nav->pushViewController(again.vc, false);
    driver().runLoop();
    nav->popViewController(false);
    driver().runLoop();
    EXPECT_TRUE(again.download->image().isNull());
    nav->pushViewController(again.vc, false);
    driver().runLoop();
    EXPECT_FALSE(again.download->image().isNull());
    loader.clearMemory();
}

// A push lets go of the font pages read so far, unless one did within a push's slide before (on the
// app's clock): the pages the screens before read do not pile up under the next screen's, and pushes
// in quick succession do not each pay the release.
TEST_F(NavigationPicturesTest, PushesLetTheFontPagesGoOncePerSlideAtMost) {
    show(ui::ViewController::create());
    auto pushPlain = [&] {
        auto plain = ui::ViewController::create();
        plain->view()->setBackgroundColor(gfx::Color::white());
        nav->pushViewController(plain, false);
    };
    // Whatever an earlier test left, the last release is now more than a slide ago, and the idle
    // time since has let the pages read go.
    pushPlain();
    driver().wait(0.6);

    drawSomeText(0);
    long read = testsupport::residentFontKiB();
    pushPlain();
    // What is left is what the push itself read after the release (its bar's title and button).
    EXPECT_LT(testsupport::residentFontKiB(), read / 2) << "read before the push: " << read << " KiB";

    drawSomeText(1);
    read = testsupport::residentFontKiB();
    driver().wait(0.1);
    pushPlain();
    EXPECT_GE(testsupport::residentFontKiB(), read) << "a tenth of a second after the last release";

    driver().wait(0.4);
    drawSomeText(0);
    read = testsupport::residentFontKiB();
    pushPlain();
    EXPECT_LT(testsupport::residentFontKiB(), read / 2) << "read before the push: " << read << " KiB";
}
