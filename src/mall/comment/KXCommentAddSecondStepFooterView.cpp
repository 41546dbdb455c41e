/*
 * Builds a white strip with a caption on the left and a switch on the right, placed once from the
 * frame's width, so the final width must be known at construction.
 */
#include "mall/comment/KXCommentAddSecondStepFooterView.h"

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"

KXCommentAddSecondStepFooterView::KXCommentAddSecondStepFooterView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::white());
    auto label = ui::Label::create(gfx::Rect{15, 12, 200, 20});
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::whiteLevel(0.3));
    label->setText("匿名评价");
    addSubview(label);
    // 66 is the switch's width of 51 plus a right margin of 15, matching the caption's left
    // margin.
    isAnonymousSwitch = ui::Switch::create(gfx::Rect{frame.width() - 66, 6, 51, 31});
    isAnonymousSwitch->testId = "comment-anonymous";
    addSubview(isAnonymousSwitch);
}

std::shared_ptr<KXCommentAddSecondStepFooterView> KXCommentAddSecondStepFooterView::initMyNib() {
    return create(gfx::Rect{0, 0, MainScreen::bounds().width(), 44});
}
