/*
 * Builds a control from a logo with a wrapping text label under it. It starts out ignoring
 * touches; setNeedTouch keeps the stored flag and the view's interaction flag in step, as
 * setDescInfo does for the stored text and the label.
 */
#include "kit/loading/KXNullView.h"

#include "core/views/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXNullView::KXNullView(const gfx::Rect& frame) : ui::Control(frame) {
    setBackgroundColor(gfx::Color::white());
    userInteractionEnabled = false;
    // The scale comes from the screen, not from the frame: at 375 points wide s is 1.171875, which
    // makes the logo 75 points square at x = 150.
    double s = mainScreenBounds().width() / 320.0;
    defIamgeView_ = ui::ImageView::create(gfx::Rect{128 * s, 150 * s, 64 * s, 64 * s});
    defIamgeView_->setImage(gfx::imageNamed("load_logo"));
    addSubview(defIamgeView_);
    descLab_ = ui::Label::create(gfx::Rect{60 * s, 214 * s, 200 * s, 60 * s});
    descLab_->setTextColor(gfx::Color::whiteLevel(0.5));
    descLab_->setFont(gfx::Font::system(14));
    descLab_->setBackgroundColor(gfx::Color::clear());
    descLab_->setTextAlignment(gfx::TextAlignment::Center);
    descLab_->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    descLab_->setNumberOfLines(0);
    addSubview(descLab_);
}

void KXNullView::setDescInfo(const std::string& text) {
    descInfo_ = text;
    descLab_->setText(text);
}

void KXNullView::setNeedTouch(bool needTouch) {
    if (needTouch == needTouch_) return;
    needTouch_ = needTouch;
    userInteractionEnabled = needTouch;
}
