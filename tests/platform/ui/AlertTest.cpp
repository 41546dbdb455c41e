#include <gtest/gtest.h>

#include "platform/testing/App.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

namespace ui {

namespace {
class Recorder : public AlertViewDelegate, public ActionSheetDelegate {
public:
    std::vector<std::string> calls;
    void alertViewClickedButtonAtIndex(AlertView& a, int i) override {
        calls.push_back("clicked " + std::to_string(i));
    }
    void alertViewDidDismissWithButtonIndex(AlertView&, int i) override {
        calls.push_back("dismissed " + std::to_string(i));
    }
    void actionSheetClickedButtonAtIndex(ActionSheet&, int i) override {
        calls.push_back("sheet " + std::to_string(i));
    }
};
}  // namespace

TEST(Alert, AnsweredThroughTheDriverTellsDelegateThenBlock) {
    testing::App app;
    auto rec = std::make_shared<Recorder>();
    auto alert = AlertView::createWith("提示", "确定要退出吗？", rec, "取消", {"确定"});
    alert->tag = 918;
    int blockIndex = -1;
    alert->showWithCompletion([&](AlertView& a, int i) {
        blockIndex = i;
        rec->calls.push_back("block tag " + std::to_string(a.tag));
    });
    EXPECT_EQ(app.driver().alertText(), "提示\n确定要退出吗？");
    EXPECT_TRUE(app.driver().findByText("确定要退出吗？"));
    EXPECT_FALSE(app.driver().answerAlert("不存在"));
    EXPECT_TRUE(app.driver().answerAlert("确定"));
    EXPECT_EQ(blockIndex, 1);
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"clicked 1", "block tag 918", "dismissed 1"}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    EXPECT_FALSE(app.driver().findByText("确定要退出吗？"));
}

TEST(Alert, TextInputStyleTakesTypedText) {
    testing::App app;
    auto alert = AlertView::createWith("输入密码", "", {}, "取消", {"好"});
    alert->alertViewStyle = AlertViewStyle::SecureTextInput;
    std::string typed;
    alert->showWithCompletion([&](AlertView& a, int) { typed = a.textFieldAtIndex(0)->text(); });
    EXPECT_TRUE(app.driver().typeText("123456"));
    EXPECT_EQ(alert->textFieldAtIndex(0)->displayText(), "••••••");
    app.driver().answerAlert("好");
    EXPECT_EQ(typed, "123456");
}

// The destructive choice comes first, as listed ("照相机" above "相册"), then the others, then the
// cancel button standing apart at the bottom.
TEST(ActionSheet, ListsTheDestructiveFirstThenOthersThenCancelAndCancelsOnOutsideTap) {
    testing::App app;
    auto rec = std::make_shared<Recorder>();
    auto sheet = ActionSheet::createWith("", rec, "取消", "照相机", {"相册", "删除照片"});
    EXPECT_EQ(sheet->destructiveButtonIndex, 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex, 3);
    sheet->show();
    app.driver().runLoop();
    double last = -1;
    for (const char* title : {"照相机", "相册", "删除照片", "取消"}) {
        auto v = app.driver().findByText(title);
        ASSERT_TRUE(v) << title;
        EXPECT_EQ(app.driver().checkDrawnText(*v), "") << title;
        double top = v->convertRectTo(v->bounds(), nullptr).y();
        EXPECT_GT(top, last) << title << " stands below the one before it";
        last = top;
    }
    EXPECT_TRUE(app.driver().answerAlert("相册"));
    sheet->show();
    EXPECT_TRUE(app.driver().answerAlert("照相机"));
    sheet->show();
    app.driver().tapAt({160, 50});
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"sheet 1", "sheet 0", "sheet 3"}));
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

// The title is drawn on the sheet, within its panel and on the panel's light ground, not in grey
// straight over the dimmed screen.
TEST(ActionSheet, TitleIsDrawnOnTheSheet) {
    testing::App app;
    auto sheet = ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, "取消", std::nullopt, {"拨打电话 400-820-8820"});
    sheet->show();
    app.driver().runLoop();
    EXPECT_EQ(app.driver().drawnTextFault("锦葵坊客服竭诚为您服务"), "");
    auto title = app.driver().findByText("锦葵坊客服竭诚为您服务");
    auto call = app.driver().findByText("拨打电话 400-820-8820");
    ASSERT_TRUE(title && call);
    const gfx::Rect titleRect = title->convertRectTo(title->bounds(), nullptr);
    const gfx::Rect callRect = call->convertRectTo(call->bounds(), nullptr);
    const gfx::Image picture = app.driver().snapshot();
    // Beside the centred words, at both ends of the title's line and just above it, and the same
    // ground as the button's below.
    const gfx::Color button = picture.pixel(static_cast<int>((callRect.x() + 4) * picture.scale()),
                                            static_cast<int>(callRect.midY() * picture.scale()));
    for (gfx::Point p :
         {gfx::Point{titleRect.x() + 2, titleRect.midY()}, gfx::Point{titleRect.maxX() - 2, titleRect.midY()},
          gfx::Point{titleRect.midX(), titleRect.y() - 4}}) {
        const gfx::Color ground =
            picture.pixel(static_cast<int>(p.x * picture.scale()), static_cast<int>(p.y * picture.scale()));
        EXPECT_TRUE(ground == button) << p.x << "," << p.y << ": " << ground.r << " beside " << button.r;
        EXPECT_GT(ground.r, 0.9) << p.x << "," << p.y;
    }
}

}  // namespace ui
