/*
 * Edits the card message and the signature choice, and hands both back to a delegate when the
 * sender taps done. The text passes through limited on loading and on every change, which keeps
 * the text, the counter and the placeholder in step. The count and signature row has a resting
 * position in rowTop_, and placeControls moves it on layout and on keyboard changes. finish is the
 * one place that reports a result: leaving the page another way leaves the form's message as it
 * was.
 */
#include "flower/KXFlowerFillMessageViewController.h"

#include <algorithm>

#include "core/StringValidation.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardNotifications.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {

// The first `n` characters of a text, never splitting one (nor an emoji's surrogate pair).
std::string firstCharacters(const std::string& text, size_t n) {
    // The length is taken in UTF-16 units, not bytes, so a Chinese character counts as one. With n
    // = 250 and the first half of an emoji as the 250th unit, the cut moves back to 249 and the
    // emoji is dropped whole.
    std::u16string u = fnd::toU16(text);
    if (u.size() <= n) return text;
    size_t cut = n;
    // A high surrogate as the last unit kept would leave half an emoji.
    if (cut > 0 && u[cut - 1] >= 0xD800 && u[cut - 1] <= 0xDBFF) --cut;
    return fnd::fromU16(u.substr(0, cut));
}

}  // namespace

std::string KXFlowerFillMessageViewController::limited(const std::string& text, int& count) {
    // count is an output as well: the measured count for a text that fits, and exactly kLimit for
    // one that was cut, so the counter never shows more than 250/250.
    count = calculateCountWord(text);
    if (count <= kLimit) return text;
    count = kLimit;
    return firstCharacters(text, kLimit);
}

KXFlowerFillMessageViewController::KXFlowerFillMessageViewController() {
    pageName = "PageKXFlowerFillMessageViewController";
}

void KXFlowerFillMessageViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    setTitle("填写留言");
    double w = view()->bounds().width();
    double h = view()->bounds().height() - 300;
    textView = ui::TextView::create(gfx::Rect{10, 10, w - 20, h});
    textView->font = gfx::Font::system(16);
    textView->returnKeyType = ui::ReturnKeyType::Done;
    textView->setBackgroundColor(std::nullopt);
    textView->setDelegate(weakSelf<KXFlowerFillMessageViewController>());
    textView->testId = "flower.messageText";
    view()->addSubview(textView);
    // Lies over the text view's first line and takes no touches, so a tap on the hint still
    // reaches the text view.
    placeholderLabel = ui::Label::create(gfx::Rect{16, 18, w - 32, 20});
    placeholderLabel->setFont(gfx::Font::system(16));
    placeholderLabel->setTextColor(gfx::Color::whiteLevel(0.7));
    placeholderLabel->setText("在这输入您的留言");
    placeholderLabel->userInteractionEnabled = false;
    view()->addSubview(placeholderLabel);
    countLabel = ui::Label::create(gfx::Rect{w - 70, h + 13, 60, 20});
    countLabel->setFont(gfx::Font::system(15));
    countLabel->setTextColor(gfx::Color::whiteLevel(0.6));
    countLabel->setTextAlignment(gfx::TextAlignment::Right);
    countLabel->testId = "flower.messageCount";
    view()->addSubview(countLabel);
    checkBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    checkBtn->setFrame({countLabel->frame().x() - 75, h + 8, 54, 30});
    checkBtn->setImageForState(gfx::imageNamed("checkbox_unselected"), ui::ControlStateBit::Normal);
    checkBtn->setImageForState(gfx::imageNamed("checkbox_selected"), ui::ControlStateBit::Selected);
    checkBtn->setTitleForState(std::string("署名"), ui::ControlStateBit::Normal);
    checkBtn->setTitleColorForState(gfx::Color::whiteLevel(0.6), ui::ControlStateBit::Normal);
    checkBtn->titleLabel()->setFont(gfx::Font::system(16));
    checkBtn->testId = "flower.signature";
    // The member's earlier choice stands (ticked the first time).
    checkBtn->setSelected(needSig);
    checkBtn->addTarget(
        weakSelf<KXFlowerFillMessageViewController>(),
        [weak = weakSelf<KXFlowerFillMessageViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->toggleSignature();
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(checkBtn);
    auto done = ui::Button::createWithType(ui::ButtonType::Custom);
    done->setFrame({0, 0, 48, 30});
    done->setTitleForState(std::string("完成"), ui::ControlStateBit::Normal);
    done->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    done->testId = "flower.messageDone";
    done->addTarget(
        weakSelf<KXFlowerFillMessageViewController>(),
        [weak = weakSelf<KXFlowerFillMessageViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->finish();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(done));
    int count = 0;
    // The message brought in by the form is cut as typed text is, and the placeholder and counter
    // are then set from the result.
    if (!message.empty()) {
        message = limited(message, count);
        textView->setText(message);
    }
    placeholderLabel->setHidden(!message.empty());
    showCount(count);
    // The resting top of the row, equal to the tick box's y above. It must follow h, because
    // placeControls works out the text view's height from it as top - 8.
    rowTop_ = h + 8;
    keyboardToken_ = fnd::NotificationCenter::defaultCenter().addObserver(
        ui::kKeyboardDidChangeFrameNotification, [weak = weakSelf<KXFlowerFillMessageViewController>()](auto&) {
            if (auto self = weak.lock()) self->placeControls();
        });
    // The keyboard is raised only after the observer is in place, so the frame change it causes
    // reaches placeControls.
    textView->becomeFirstResponder();
}

void KXFlowerFillMessageViewController::viewDidLayoutSubviews() {
    KXFolwerViewBaseController::viewDidLayoutSubviews();
    placeControls();
}

void KXFlowerFillMessageViewController::placeControls() {
    // Layout can run before the controls exist or while the view is in no window, and the
    // keyboard's frame can be converted only from a window. checkBtn is made after the text view
    // and the count label, so testing it covers all three.
    if (!checkBtn || !view()->window()) return;
    double top = rowTop_;
    // The text is typed with the keyboard up: what the member ticks and reads stays above it.
    if (auto& keyboard = ui::Keyboard::shared(); keyboard.isVisible()) {
        const double keyboardTop = view()->convertPointFromWindow({0, keyboard.frame().y()}).y;
        // Takes the higher of the resting place and 8 points above the keyboard. With rowTop_ at
        // 212, a keyboard top at 200 and a 30-point button, the row moves to 200 - 8 - 30 = 162
        // and the text view becomes 154 high. With the keyboard top at 288 the limit is 250 and
        // the row stays at 212.
        top = std::min(top, keyboardTop - 8 - checkBtn->frame().height());
    }
    gfx::Rect text = textView->frame();
    text.size.height = std::max(0.0, top - 8);  // H with no keyboard over the row
    textView->setFrame(text);
    gfx::Rect count = countLabel->frame(), check = checkBtn->frame();
    count.origin.y = top + 5;
    check.origin.y = top;
    countLabel->setFrame(count);
    checkBtn->setFrame(check);
}

void KXFlowerFillMessageViewController::showCount(int count) {
    countLabel->setText(fnd::format("%d/%d", count, kLimit));
}

void KXFlowerFillMessageViewController::textViewDidChange(ui::TextView& view) {
    int count = 0;
    std::string kept = limited(view.text(), count);
    // The text is written back only when it was cut, so ordinary typing is not replaced under the
    // cursor.
    if (kept != view.text()) view.setText(kept);
    placeholderLabel->setHidden(!view.text().empty());
    showCount(count);
}

void KXFlowerFillMessageViewController::toggleSignature() { checkBtn->setSelected(!checkBtn->isSelected()); }

void KXFlowerFillMessageViewController::finish() {
    // Editing ends first, then the delegate gets the text as it stands in the text view, and only
    // then is the page popped. The delegate is held weakly: if the form is gone, nothing is
    // reported.
    view()->endEditing(true);
    if (auto d = delegate.lock()) d->didFinishedMessage(textView->text(), checkBtn->isSelected());
    if (auto nav = navigationController()) nav->popViewController(true);
}

KXFlowerMessageTableViewCell::KXFlowerMessageTableViewCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    contentView()->setBackgroundColor(gfx::Color::white());
    auto label = textLabel();
    label->setFont(gfx::Font::system(14));
    label->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    label->setNumberOfLines(0);
    label->truncatesOnPurpose = true;  // the row holds 80 points of a message
    label->setBackgroundColor(std::nullopt);
}

void KXFlowerMessageTableViewCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // The text starts 10 points in and leaves 35 at the right. The order form measures the row
    // with the same width, font and 80-point cap and adds 20 for the margins, so the two must be
    // changed together.
    double w = bounds().width() - 45;
    gfx::TextLayout layout(textLabel()->text(), gfx::Font::system(14));
    layout.setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    layout.setMaxWidth(w);
    layout.setMaxHeight(80);
    textLabel()->setFrame({10, 10, w, std::min(80.0, layout.size().height)});
}
