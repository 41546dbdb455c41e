/*
 * Checks that large named pictures give up their image while they are scrolled out of sight and
 * get it back as they scroll in. The fixture writes two pictures and a manifest into a temporary
 * folder, so they are loaded by name through the catalogue. The image loader and the catalogue are
 * shared by the whole process, so the fixture resets both when it ends.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "support/TempDir.h"

namespace {

// A 320-point scroll view over 1000 points of content: a background picture at the top, another
// far below it, both large named pictures.
struct OutOfSightScreen {
    // Declared first and so destroyed last: the picture files outlast the views that show them.
    testsupport::TempDir dir;
    std::shared_ptr<ui::View> screen = ui::View::create(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<ui::ScrollView> scroll = ui::ScrollView::create(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<ui::ImageView> top, bottom;
    OutOfSightScreen() {
        gfx::ImageCatalog::reset();
        // The stream is a temporary, so it is closed and the manifest is on disk before the
        // catalogue is pointed at the folder.
        std::ofstream(dir.path() / "manifest.json")
            << R"({"images": {"top": {"file": "top.png"}, "bottom": {"file": "bottom.png"}}})";
        EXPECT_TRUE(gfx::Image::filled({320, 200}, gfx::Color::red(), 1).writePNG(dir.path() / "top.png"));
        EXPECT_TRUE(gfx::Image::filled({320, 200}, gfx::Color::blue(), 1).writePNG(dir.path() / "bottom.png"));
        gfx::ImageCatalog::shared().setFolder(dir.path());
        top = ui::ImageView::create(gfx::imageNamed("top"));
        top->setFrame({0, 0, 320, 200});
        bottom = ui::ImageView::create(gfx::imageNamed("bottom"));
        // The scroll view is 480 high, so at offset 0 this picture begins 320 points below the
        // visible part.
        bottom->setFrame({0, 800, 320, 200});
        scroll->setContentSize({320, 1000});
        scroll->addSubview(top);
        scroll->addSubview(bottom);
        screen->addSubview(scroll);
    }
    ~OutOfSightScreen() {
        ui::ImageLoader::reset();
        gfx::ImageCatalog::reset();
    }
};

}  // namespace

TEST(PicturesOutOfSight, ScrolledOutAtRestTheyGoAndComeBackAsTheyScrollIn) {
    OutOfSightScreen s;
    EXPECT_TRUE(ui::scrolledOutOfSight(*s.bottom, *s.screen));
    EXPECT_FALSE(ui::scrolledOutOfSight(*s.top, *s.screen));

    // Moving only: nothing goes until the scroll rests.
    s.scroll->setContentOffset({0, 600});
    EXPECT_FALSE(s.top->image().isNull());
    // At offset 600 the top picture, which ends at 200, is out of sight, while the bottom one,
    // which starts at 800, is in view and keeps its image.
    ui::ImageLoader::shared().scrolledToRest(*s.scroll);
    EXPECT_TRUE(s.top->image().isNull());
    EXPECT_FALSE(s.bottom->image().isNull());

    // One point of it in sight is enough to show it whole again.
    s.scroll->setContentOffset({0, 199});
    ASSERT_FALSE(s.top->image().isNull());
    // Reading a red pixel shows that the real picture is back, not merely an image that is not
    // null.
    EXPECT_GT(s.top->image().pixel(5, 5).r, 0.5);
    EXPECT_EQ(s.top->image().pixelWidth(), 320);
}

TEST(PicturesOutOfSight, AScreenShownAgainDecodesOnlyWhatIsInSight) {
    OutOfSightScreen s;
    auto& loader = ui::ImageLoader::shared();
    // Releasing takes the images of the whole screen, even the one in sight. Restoring, further
    // down, is selective.
    loader.releaseNamedPictures(*s.screen);
    EXPECT_TRUE(s.top->image().isNull());
    EXPECT_TRUE(s.bottom->image().isNull());

    loader.restoreNamedPictures(*s.screen);
    EXPECT_FALSE(s.top->image().isNull());
    EXPECT_TRUE(s.bottom->image().isNull());  // below the fold

    // The visible part is now 500 to 980, which reaches the picture at 800, so scrolling alone
    // brings it back.
    s.scroll->setContentOffset({0, 500});
    ASSERT_FALSE(s.bottom->image().isNull());
    EXPECT_GT(s.bottom->image().pixel(5, 5).b, 0.5);
}
