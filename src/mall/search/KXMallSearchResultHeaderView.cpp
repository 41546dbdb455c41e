/*
 * Shows one message at a time in a single reused label and resizes the view to fit it, with
 * condition buttons flowing after the label when conditions are set. Taps on a button or on the
 * corrected-keyword line go to the weakly held delegate, which decides what to load; the view
 * itself changes neither the keyword nor the conditions. Its height changes through its own frame,
 * so whoever places content below it has to follow that frame.
 */
#include "mall/search/KXMallSearchResultHeaderView.h"

#include "core/TextSizing.h"
#include "kit/KitImages.h"
#include "mall/seckill/MallPictures.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Image.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
const gfx::Font kHeaderFont = gfx::Font::system(14);
}

KXMallSearchResultHeaderView::KXMallSearchResultHeaderView(const gfx::Rect& frame) : ui::View(frame) {}

void KXMallSearchResultHeaderView::build() {
    setBackgroundColor(gfx::Color::white());
    // setHide only shrinks the height to 0 and leaves the subviews in place; without clipping they
    // would still be drawn below the collapsed header.
    setClipsToBounds(true);
    line_ = ui::ImageView::create();
    line_->setImage(kitImage("line_cell_top").stretchable(1, 0));
    addSubview(line_);
}

void KXMallSearchResultHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    auto b = bounds();
    // Pinned again on each layout because the height varies: a height of 37 puts the line at 36,
    // and a height of 0 puts it at -1, where it is clipped.
    line_->setFrame({0, b.height() - 1, b.width(), 1});
}

const std::shared_ptr<ui::Label>& KXMallSearchResultHeaderView::cateLabel() {
    if (!cateLabel_) {
        // Measures one character to get the height of a single line for the starting frame; later
        // setters replace the size.
        double lineHeight = getHeightWithFontConstrainedToSize("当", kHeaderFont, {1000, 1000});
        cateLabel_ = ui::Label::create(gfx::Rect{15, 9, 85, lineHeight});
        cateLabel_->setFont(kHeaderFont);
        cateLabel_->setTextColor(gfx::Color::whiteLevel(0.73));
        // Zero lifts the line limit, which kNullText needs because it contains a line break.
        cateLabel_->setNumberOfLines(0);
        addSubview(cateLabel_);
    }
    return cateLabel_;
}

void KXMallSearchResultHeaderView::setHeight(double h) {
    auto f = frame();
    setFrame({f.x(), f.y(), f.width(), h});
}

// Fits the label to the text within 15-point side margins and at most 80 high, then the view to
// the label. The label starts at y 9, so the extra 15 leaves 6 below it: text 34 high gives a view
// of 49.
void KXMallSearchResultHeaderView::sizeLabelToText(const std::string& text) {
    auto size = getSizeWithFontConstrainedToSize(text, kHeaderFont, {bounds().width() - 30, 80});
    auto f = cateLabel()->frame();
    cateLabel()->setFrame({f.x(), f.y(), size.width, size.height});
    setHeight(size.height + 15);
}

void KXMallSearchResultHeaderView::setNull() {
    cateLabel()->setHidden(false);
    setCateBtnShow(false);
    cateLabel()->setText(kNullText);
    sizeLabelToText(kNullText);
}

void KXMallSearchResultHeaderView::setHide() {
    setHeight(0);
    cate = nullptr;
}

void KXMallSearchResultHeaderView::setConditions(const std::vector<std::string>& titles) {
    if (!cateBtns.empty() && titles == conditions) return;
    conditions = titles;
    const std::string lead = "当前选择分类:";
    cateLabel()->setHidden(false);
    cateLabel()->setText(lead);
    auto leadSize = getSizeWithFontConstrainedToSize(lead, kHeaderFont, {bounds().width() - 30, 80});
    auto lf = cateLabel()->frame();
    cateLabel()->setFrame({lf.x(), lf.y(), leadSize.width, leadSize.height});
    // Old buttons must go before new ones are added, or they would stay on screen with tags that
    // point into the previous titles.
    clearConditionBtns();
    const gfx::Font font = gfx::Font::system(13);
    // With a width of 320 the limit is 318. A lead 90 wide puts the first button at 110; buttons
    // 100 wide then sit at 110 and 215, and the third would start at 320, so it wraps to x 15, y
    // 37. The final height is 72.
    double x = lf.x() + leadSize.width + 5, y = 2, limit = bounds().width() - 2;
    auto self = std::static_pointer_cast<KXMallSearchResultHeaderView>(shared_from_this());
    for (size_t i = 0; i < titles.size(); ++i) {
        double w = getWidthWithFontConstrainedToSize(titles[i], font, {limit, 30}) + 20;
        // The first button stays beside the lead even if it is too wide, since wrapping is tested
        // from the second on.
        if (i > 0 && x + w > limit) {
            x = lf.x();
            y += 35;
        }
        auto b = ui::Button::createWithType(ui::ButtonType::Custom);
        b->setFrame({x, y, w, 30});
        b->titleLabel()->setFont(font);
        b->setTitleForState(titles[i], ui::ControlStateBit::Normal);
        b->setTitleColorForState(gfx::Color::whiteLevel(0.73), ui::ControlStateBit::Normal);
        b->setBackgroundImageForState(mallPicture("search_cate_del_bg").resizable({5, 5, 5, 5}),
                                      ui::ControlStateBit::Normal);
        b->setImageForState(mallPicture("search_cate_del"), ui::ControlStateBit::Normal);
        // The tag carries the index to conditionTapped, which subtracts 100 again: the third title
        // gets 102 and is reported as 2.
        b->tag = 100 + static_cast<int>(i);
        b->addTarget(self, &KXMallSearchResultHeaderView::conditionTapped, ui::ControlEvent::TouchUpInside);
        addSubview(b);
        cateBtns.push_back(b);
        x += w + 5;
    }
    setHeight(y + 35);
}

void KXMallSearchResultHeaderView::conditionTapped(ui::Button& b) {
    if (auto d = delegate.lock()) d->clearConditionAtIndex(b.tag - 100);
}

void KXMallSearchResultHeaderView::setCorrectNameWithWrongName(const std::string& correct, const std::string& wrong) {
    cateLabel()->setHidden(false);
    setCateBtnShow(false);
    std::string lead = "亲，你是不是要找" + correct + "。仍然搜索:";
    gfx::AttributedString text(lead, kHeaderFont, gfx::Color::whiteLevel(0.73));
    gfx::TextAttributes typed;
    // Colour and underline make the typed keyword look like a link, but the recognizer sits on the
    // label, so a tap on the lead text counts too.
    typed.color = gfx::Color::rgb255(0, 102, 204);
    typed.underline = true;
    text.append(wrong, typed);
    cateLabel()->setAttributedText(text);
    cateLabel()->userInteractionEnabled = true;
    sizeLabelToText(lead + wrong);
    // The label is reused, so an earlier recognizer has to come off first; otherwise one tap would
    // call the delegate several times.
    if (correctTap_) cateLabel()->removeGestureRecognizer(correctTap_.get());
    auto tap = ui::TapGestureRecognizer::create();
    // The view owns the label and the recognizer, which holds this closure; a strong pointer here
    // would keep the view alive forever.
    std::weak_ptr<KXMallSearchResultHeaderView> weak =
        std::static_pointer_cast<KXMallSearchResultHeaderView>(shared_from_this());
    tap->addAction([weak](ui::GestureRecognizer&) {
        auto self = weak.lock();
        if (!self) return;
        // The recognizer is dropped before the delegate is told, so if reloadWithCorrect sets a
        // new corrected line at once, its fresh recognizer is not removed here.
        if (self->correctTap_) self->cateLabel()->removeGestureRecognizer(self->correctTap_.get());
        self->correctTap_.reset();
        if (auto d = self->delegate.lock()) d->reloadWithCorrect();
    });
    correctTap_ = tap;
    cateLabel()->addGestureRecognizer(tap);
}

void KXMallSearchResultHeaderView::setCateBtnShow(bool show) {
    for (auto& b : cateBtns) b->setHidden(!show);
}

void KXMallSearchResultHeaderView::clearConditionBtns() {
    // The superview holds the buttons as well, so emptying the vector alone would leave them
    // visible.
    for (auto& b : cateBtns) b->removeFromSuperview();
    cateBtns.clear();
}
