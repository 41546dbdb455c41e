/*
 * Builds the head of the follow-up form and watches what is typed in it. The constructor stacks
 * the text box, the counter, the read-only stars and the earlier text, then sets its own height
 * from the last of them. initMyNib() makes the view at screen width and becomes the text box's
 * delegate. From then on an edit is first checked against the length limit, and once made it
 * updates the counter and tells the delegate whether there is text to send.
 */
#include "mall/comment/KXCommentAddSecondStepHeaderSecondView.h"

#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

KXCommentAddSecondStepHeaderSecondView::KXCommentAddSecondStepHeaderSecondView(const gfx::Rect& frame)
    : ui::View(frame) {
    const double w = frame.width();
    setBackgroundColor(gfx::Color::white());
    commentTextView = ui::TextView::create(gfx::Rect{15, 10, w - 30, 100});
    commentTextView->font = gfx::Font::system(14);
    commentTextView->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    commentTextView->testId = "comment-text";
    addSubview(commentTextView);
    textViewPlaceHoldeLabel = ui::Label::create(gfx::Rect{21, 18, w - 42, 20});
    textViewPlaceHoldeLabel->setFont(gfx::Font::system(14));
    textViewPlaceHoldeLabel->setTextColor(gfx::Color::whiteLevel(0.7));
    textViewPlaceHoldeLabel->setText(kPlaceholder);
    // The prompt lies over the text box; with touches off, a tap on it reaches the box and starts
    // editing.
    textViewPlaceHoldeLabel->userInteractionEnabled = false;
    addSubview(textViewPlaceHoldeLabel);
    textViewNumber = ui::Label::create(gfx::Rect{w - 95, 114, 80, 16});
    textViewNumber->setFont(gfx::Font::system(12));
    textViewNumber->setTextColor(gfx::Color::whiteLevel(0.6));
    textViewNumber->setTextAlignment(gfx::TextAlignment::Right);
    textViewNumber->setText("0/200");
    addSubview(textViewNumber);
    auto earlier = ui::Label::create(gfx::Rect{15, 136, w - 30, 18});
    earlier->setFont(gfx::Font::system(13));
    earlier->setTextColor(gfx::Color::whiteLevel(0.5));
    earlier->setText("初次评价");
    addSubview(earlier);
    rows.build(*this, 156);
    // These stars show a score already given, so they take no touches.
    for (auto& row : rows.stars)
        for (auto& star : row) star->userInteractionEnabled = false;
    descStarbgView = rows.backgrounds[0];
    serviceStarbgView = rows.backgrounds[1];
    sppedStarbgView = rows.backgrounds[2];
    commentLabel = ui::Label::create(gfx::Rect{15, rows.bottom + 8, w - 30, 20});
    commentLabel->setFont(gfx::Font::system(14));
    commentLabel->setTextColor(gfx::Color::whiteLevel(0.3));
    commentLabel->setNumberOfLines(0);
    addSubview(commentLabel);
    // The height passed in is replaced by what the content needs, rows.bottom + 8 + 20 + 15 with
    // the earlier text still one line high.
    setFrame({frame.x(), frame.y(), w, commentLabel->frame().maxY() + 15});
}

std::shared_ptr<KXCommentAddSecondStepHeaderSecondView> KXCommentAddSecondStepHeaderSecondView::initMyNib() {
    auto v = create(gfx::Rect{0, 0, MainScreen::bounds().width(), 300});
    // Set here and not in the constructor, because a weak pointer to the view can be made only
    // once a shared pointer owns it.
    v->commentTextView->setDelegate(std::weak_ptr<ui::TextViewDelegate>(v));
    return v;
}

void KXCommentAddSecondStepHeaderSecondView::setEarlierComment(const std::string& text) {
    commentLabel->setText(text);
    gfx::Rect f = commentLabel->frame();
    // Wraps the text at the label's width; the floor of 20 keeps a line's height when the text is
    // empty.
    double h = std::max(20.0, gfx::measureText(text, commentLabel->font(), f.width()).height);
    commentLabel->setFrame({f.x(), f.y(), f.width(), h});
}

bool KXCommentAddSecondStepHeaderSecondView::textViewShouldChangeTextInRange(ui::TextView& tv, ui::TextRange range,
                                                                             const std::string& text) {
    // A deletion passes even when the text is over the limit, so a text that is too long can still
    // be shortened.
    if (text.empty()) return true;
    // Counts the length after the edit, in UTF-16 units, so an emoji takes at least two. With 195
    // units, replacing 3 by 8 gives 200 and is accepted; replacing 3 by 9 gives 201 and is refused
    // as a whole.
    return fnd::u16len(tv.text()) - range.length + fnd::u16len(text) <= kMaxLength;
}

void KXCommentAddSecondStepHeaderSecondView::textViewDidBeginEditing(ui::TextView&) {
    textViewPlaceHoldeLabel->setHidden(true);
}

void KXCommentAddSecondStepHeaderSecondView::textViewDidChange(ui::TextView& tv) {
    textViewNumber->setText(std::to_string(fnd::u16len(tv.text())) + "/200");
    // Spaces count as text here; just an empty box turns the button off.
    isEnable = !tv.text().empty();
    if (auto d = delegate.lock()) d->changeBtnState(isEnable);
}

void KXCommentAddSecondStepHeaderSecondView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    // A touch on the head outside the text box closes the keyboard.
    endEditing(true);
    ui::View::touchesEnded(touches, event);
}
