/*
 * Takes three star scores and a text for a first comment and tells its delegate when the form is
 * complete. The constructor lays out the stars, text box and counter; initMyNib() then calls
 * wire(), which connects them and the keyboard notices and needs a view already owned by a shared
 * pointer. A star touch or a text change stores its part and ends in evaluate(), which judges the
 * whole form afresh. On screens under 667 high the keyboard notices ask the delegate to move the
 * form up and down.
 */
#include "mall/comment/KXCommentAddSecondStepHeaderView.h"

#include <cmath>

#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Label.h"

KXCommentAddSecondStepHeaderView::KXCommentAddSecondStepHeaderView(const gfx::Rect& frame) : ui::View(frame) {
    const double w = frame.width();
    setBackgroundColor(gfx::Color::white());
    // The views below are placed from rows.bottom, so the rows have to be built first.
    rows.build(*this, 8);
    descStarBGView = rows.backgrounds[0];
    serviceStarBGView = rows.backgrounds[1];
    speedStarBGView = rows.backgrounds[2];
    descTextView = ui::TextView::create(gfx::Rect{15, rows.bottom + 10, w - 30, 100});
    descTextView->font = gfx::Font::system(14);
    descTextView->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    descTextView->testId = "comment-text";
    addSubview(descTextView);
    // Two of the font's lines, the prompt's two on the small screen.
    const double promptHeight = std::ceil(2 * gfx::Font::system(14).lineHeight());
    textViewPlaceHoldLabel = ui::Label::create(gfx::Rect{21, rows.bottom + 18, w - 42, promptHeight});
    textViewPlaceHoldLabel->setFont(gfx::Font::system(14));
    textViewPlaceHoldLabel->setTextColor(gfx::Color::whiteLevel(0.7));
    textViewPlaceHoldLabel->setNumberOfLines(2);
    textViewPlaceHoldLabel->setText(kPlaceholder);
    textViewPlaceHoldLabel->userInteractionEnabled = false;
    addSubview(textViewPlaceHoldLabel);
    textNumber = ui::Label::create(gfx::Rect{w - 95, rows.bottom + 114, 80, 16});
    textNumber->setFont(gfx::Font::system(12));
    textNumber->setTextColor(gfx::Color::whiteLevel(0.6));
    textNumber->setTextAlignment(gfx::TextAlignment::Right);
    textNumber->setText("0/200");
    addSubview(textNumber);
    // The counter ends at rows.bottom + 130, which leaves 8 below it; the height passed in is not
    // used.
    setFrame({frame.x(), frame.y(), w, rows.bottom + 138});
}

std::shared_ptr<KXCommentAddSecondStepHeaderView> KXCommentAddSecondStepHeaderView::initMyNib() {
    auto v = create(gfx::Rect{0, 0, MainScreen::bounds().width(), 260});
    v->wire();
    return v;
}

void KXCommentAddSecondStepHeaderView::wire() {
    // The notification centre outlives the view, so its handlers hold the view weakly and do
    // nothing once it is gone.
    auto weak = weakSelf<KXCommentAddSecondStepHeaderView>();
    descTextView->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self<KXCommentAddSecondStepHeaderView>()));
    // Listed in row order, as the index r picks both a row's stars and its action: 0 description,
    // 1 service, 2 speed. A different order would store scores under the wrong heading.
    void (KXCommentAddSecondStepHeaderView::*actions[3])(ui::Button&) = {
        &KXCommentAddSecondStepHeaderView::descStarClicked, &KXCommentAddSecondStepHeaderView::serviceStarClicked,
        &KXCommentAddSecondStepHeaderView::speedStarClicked};
    for (int r = 0; r < 3; ++r)
        for (auto& star : rows.stars[r])
            star->addTarget(self<KXCommentAddSecondStepHeaderView>(), actions[r], ui::ControlEvent::TouchUpInside);
    // Smaller screens lift the form over the keyboard.
    auto& center = fnd::NotificationCenter::defaultCenter();
    willShow_ = center.addObserver(ui::kKeyboardWillShowNotification, [weak](const fnd::Notification&) {
        auto self = weak.lock();
        if (!self || MainScreen::bounds().height() >= 667) return;
        if (auto d = self->delegate.lock()) d->toUpContentViewFrame();
    });
    willHide_ = center.addObserver(ui::kKeyboardWillHideNotification, [weak](const fnd::Notification&) {
        auto self = weak.lock();
        if (!self || MainScreen::bounds().height() >= 667) return;
        if (auto d = self->delegate.lock()) d->toDownContentViewFrame();
    });
}

// Works out the row's new score from the star touched, updates the stars to match and returns the
// score, 0 to 5. A star's tag is its row's base plus its place, 1 to 5.
int64_t KXCommentAddSecondStepHeaderView::starTouched(CommentStarRows& rows, int row, int tag) {
    const int k = tag - CommentStarRows::kBases[row];
    // A tag from outside the row changes nothing and gives back the present score.
    if (k < 1 || k > 5) return rows.lit(row);
    auto& stars = rows.stars[row];
    // An unlit star raises the score: with 2 lit, touching star 4 gives 4.
    if (!stars[k - 1]->isSelected()) {
        rows.light(row, k);
        return k;
    }
    // The touched star is the last one lit, so it goes out: with 3 lit, touching star 3 gives 2,
    // and with 1 lit, touching star 1 gives 0. The test for 5 comes first because there is no
    // stars[5] to look at.
    if (k == 5 || !stars[k]->isSelected()) {
        stars[k - 1]->setSelected(false);
        return k - 1;
    }
    // A lit star with others lit after it lowers the score to itself: with 5 lit, touching star 2
    // clears indices 4 down to 2 and gives 2.
    for (int i = 4; i >= k; --i) stars[i]->setSelected(false);
    return k;
}

void KXCommentAddSecondStepHeaderView::descStarClicked(ui::Button& star) {
    descStarNumber = starTouched(rows, 0, star.tag);
    evaluate();
}

void KXCommentAddSecondStepHeaderView::serviceStarClicked(ui::Button& star) {
    seviceStarNumber = starTouched(rows, 1, star.tag);
    evaluate();
}

void KXCommentAddSecondStepHeaderView::speedStarClicked(ui::Button& star) {
    speedStarNumber = starTouched(rows, 2, star.tag);
    evaluate();
}

void KXCommentAddSecondStepHeaderView::evaluate() {
    // A score can fall back to 0 and the text can be emptied, so completeness is worked out from
    // all four parts after a change, and the delegate may hear false after true.
    isEnable = !descTextView->text().empty() && descStarNumber > 0 && seviceStarNumber > 0 && speedStarNumber > 0;
    if (auto d = delegate.lock()) d->toChangeBtnState(isEnable);
}

bool KXCommentAddSecondStepHeaderView::textViewShouldChangeTextInRange(ui::TextView& tv, ui::TextRange range,
                                                                       const std::string& text) {
    // An empty replacement is a deletion, which cannot lengthen the text and so needs no check.
    if (text.empty()) return true;
    // The replaced part is taken off before the new text is added, so at 200 units a selection can
    // still be replaced by something no longer than itself.
    return fnd::u16len(tv.text()) - range.length + fnd::u16len(text) <= kMaxLength;
}

void KXCommentAddSecondStepHeaderView::textViewDidBeginEditing(ui::TextView&) {
    textViewPlaceHoldLabel->setHidden(true);
}

void KXCommentAddSecondStepHeaderView::textViewDidChange(ui::TextView& tv) {
    // Uses the same UTF-16 count as the limit check, so the number shown agrees with what is
    // accepted.
    textNumber->setText(std::to_string(fnd::u16len(tv.text())) + "/200");
    evaluate();
}

void KXCommentAddSecondStepHeaderView::touchesEnded(const ui::Touches& touches, const ui::Event& event) {
    endEditing(true);
    ui::View::touchesEnded(touches, event);
}
