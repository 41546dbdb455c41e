/*
 * Drives the image picking helper and the tip overlays much as a user would, through the test
 * driver and a simulated photo device. A picker test opens the sheet, answers it by button title,
 * lets the device deliver or cancel, then runs the loop and looks at the images the block
 * collected. The getter and the photo device are shared objects, so the fixture resets both around
 * each test. The last test leaves the picker alone and checks tips on the window.
 */
#include <gtest/gtest.h>

#include "core/views/KXImageUtilGetter.h"
#include "core/views/TipOverlay.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/testing/App.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"

class ImageGetterTest : public ::testing::Test {
protected:
    std::unique_ptr<testing::App> app;
    // Pictures handed to the block, in order of arrival; the list adds up over all sheets opened
    // in one test.
    std::vector<gfx::Image> delivered;

    void SetUp() override {
        // The app comes first because its data folder is where the device is told to look for
        // files and where photo.png, 30 by 20, is written.
        app = std::make_unique<testing::App>();
        sdk::PhotoDevice::reset();
        sdk::PhotoDevice::shared().folder = app->dataFolder();
        gfx::Image::filled({30, 20}, gfx::Color::red(), 1).writePNG(app->dataFolder() / "photo.png");
        KXImageUtilGetter::reset();
    }
    // The shared getter and device are reset while the app still exists. The block captures this
    // fixture, so it must not be called once the test has ended.
    void TearDown() override {
        KXImageUtilGetter::reset();
        sdk::PhotoDevice::reset();
        app.reset();
    }
    testing::Driver& driver() { return app->driver(); }
    // Without a block an empty callback is passed, which leaves the getter's earlier block in
    // place.
    void openSheet(bool withBlock = true) {
        KXImageUtilGetter::Callback block;
        if (withBlock) block = [this](const gfx::Image& image) { delivered.push_back(image); };
        KXImageUtilGetter::sharedImageGetter()->getImageInViewCallback(app->windowPtr(), block);
    }
};

TEST_F(ImageGetterTest, PickedPhotoReachesTheBlock) {
    openSheet();
    ASSERT_EQ(ui::ActionSheet::visibleSheets().size(), 1u);
    EXPECT_EQ(ui::ActionSheet::visibleSheets()[0]->tag, KXImageUtilGetter::kSheetTag);
    EXPECT_TRUE(driver().answerAlert("选取照片"));
    ASSERT_EQ(sdk::PhotoDevice::shared().pickingSource(), sdk::ImagePickerSourceType::PhotoLibrary);
    EXPECT_TRUE(KXImageUtilGetter::sharedImageGetter()->picker()->allowsEditing);
    EXPECT_TRUE(sdk::PhotoDevice::shared().choose("photo.png"));
    // The picture is expected after the loop has run, not straight after choose.
    driver().runLoop();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].size(), gfx::Size(30, 20));
    EXPECT_FALSE(sdk::PhotoDevice::shared().pickingSource().has_value());

    // Without a block the earlier one still gets the picture.
    openSheet(false);
    EXPECT_TRUE(driver().answerAlert("拍照"));
    EXPECT_EQ(sdk::PhotoDevice::shared().pickingSource(), sdk::ImagePickerSourceType::Camera);
    EXPECT_TRUE(sdk::PhotoDevice::shared().choose("photo.png"));
    driver().runLoop();
    EXPECT_EQ(delivered.size(), 2u);
}

TEST_F(ImageGetterTest, CancelAndOtherMediaCallNoBlock) {
    openSheet();
    EXPECT_TRUE(driver().answerAlert("取消"));
    EXPECT_FALSE(sdk::PhotoDevice::shared().pickingSource().has_value()) << "the cancel button opens nothing";

    openSheet();
    EXPECT_TRUE(driver().answerAlert("选取照片"));
    EXPECT_TRUE(sdk::PhotoDevice::shared().cancel());
    driver().runLoop();
    openSheet();
    EXPECT_TRUE(driver().answerAlert("选取照片"));
    sdk::PickedMedia movie;
    movie.mediaType = sdk::kMediaTypeMovie;
    EXPECT_TRUE(sdk::PhotoDevice::shared().chooseMedia(movie));
    driver().runLoop();
    // The list is checked once at the end, so a picture from any of the three rounds would fail
    // the test.
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ImageGetterTest, CameraRefusalsShowTheirAlertAndNoPicker) {
    struct Case {
        sdk::CameraAuthorizationStatus status;
        bool hasCamera;
        const char* message;
    } cases[] = {
        {sdk::CameraAuthorizationStatus::Denied, true, "请在“设置-隐私-照片”选项中允许锦葵坊访问你的相机。"},
        {sdk::CameraAuthorizationStatus::Restricted, true, "请在“设置-隐私-照片”选项中允许锦葵坊访问你的相机。"},
        {sdk::CameraAuthorizationStatus::Authorized, false, "相机不可用"},
    };
    // A denied or restricted permission is told apart from a missing camera, which is reported
    // even when permission is granted. In both situations the picker stays closed.
    for (auto& c : cases) {
        sdk::PhotoDevice::shared().cameraAuthorization = c.status;
        sdk::PhotoDevice::shared().hasCamera = c.hasCamera;
        openSheet();
        EXPECT_TRUE(driver().answerAlert("拍照"));
        EXPECT_FALSE(sdk::PhotoDevice::shared().pickingSource().has_value());
        EXPECT_NE(driver().alertText().find(c.message), std::string::npos) << driver().alertText();
        EXPECT_NE(driver().alertText().find("提示"), std::string::npos);
        // Closes the alert so that the next case does not read this one's text.
        EXPECT_TRUE(driver().answerAlert("确定"));
    }
}

TEST_F(ImageGetterTest, ErrorTipShowsOnTheKeyWindowForSevenTenths) {
    // No view is given, so the tip has to find the key window by itself.
    showErrorToView("密码错误", nullptr);
    ASSERT_EQ(ui::Hud::visibleHuds().size(), 1u);
    auto hud = ui::Hud::visibleHuds()[0];
    EXPECT_EQ(hud->superview().get(), &app->window());
    EXPECT_EQ(hud->text(), "密码错误");
    // The icon is the overlay's custom view, inside its box, 5 points from the box's edge.
    EXPECT_EQ(hud->mode(), ui::HudMode::CustomView);
    EXPECT_EQ(hud->margin(), 5);
    auto icon = driver().findByTestId("icon_tip_wrong");
    ASSERT_NE(icon, nullptr);
    // A drawn picture, not the grey stand-in of a missing one.
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(icon);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->image().size(), gfx::Size(37, 37));
    EXPECT_TRUE(gfx::ImageCatalog::shared().contains("icon_tip_complete"));
    EXPECT_EQ(hud->customView(), icon);
    EXPECT_TRUE(icon->isDescendantOf(hud->box().get()));
    EXPECT_DOUBLE_EQ(icon->frame().y(), 5);
    // Taller than 37 + 2 × 5 = 47, which the icon and its margins need alone.
    EXPECT_GT(hud->box()->frame().height(), icon->frame().height() + 10);  // the text below it
    // 0.6 seconds is still before the 0.7 limit; the further 0.4 brings the total to 1.0, past the
    // limit with some time left for the tip to go.
    driver().wait(0.6);
    EXPECT_TRUE(hud->isShown());
    driver().wait(0.4);
    EXPECT_FALSE(hud->isShown());
    EXPECT_EQ(hud->superview(), nullptr);

    auto message = showMessagToView("正在上传", nullptr);
    // Well past the 0.7 seconds of the error tip, so a timeout applied to both kinds of tip would
    // show up here.
    driver().wait(5);
    EXPECT_TRUE(message->isShown()) << "stays until the caller hides it";
    message->hide(false);
}
