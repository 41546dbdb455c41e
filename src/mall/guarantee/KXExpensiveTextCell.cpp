/*
 * Lets the user type an explanation, with a placeholder while it is empty and a counter below.
 * Before an edit the text view asks whether the new length fits; after it, refresh() brings
 * placeholder and counter in line. The delegate gets the text only when editing ends, not on each
 * keystroke.
 */
#include "mall/guarantee/KXExpensiveTextCell.h"

#include "kit/MainScreen.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Label.h"

KXExpensiveTextCell::KXExpensiveTextCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setHiddenLine(true);
    const double w = MainScreen::bounds().width();
    textView = ui::TextView::create(gfx::Rect{12, 8, w - 24, 88});
    textView->font = gfx::Font::system(14);
    textView->testId = "claim-text";
    contentView()->addSubview(textView);
    placeholderLab = ui::Label::create(gfx::Rect{18, 16, w - 40, 18});
    placeholderLab->setFont(gfx::Font::system(14));
    placeholderLab->setTextColor(gfx::Color::whiteLevel(0.7));
    placeholderLab->setText(kPlaceholder);
    // The placeholder lies over the text view, so touches have to pass through it.
    placeholderLab->userInteractionEnabled = false;
    contentView()->addSubview(placeholderLab);
    countLab = ui::Label::create(gfx::Rect{w - 92, 98, 80, 16});
    countLab->setFont(gfx::Font::system(12));
    countLab->setTextColor(gfx::Color::whiteLevel(0.6));
    countLab->setTextAlignment(gfx::TextAlignment::Right);
    countLab->setText("0/100");
    contentView()->addSubview(countLab);
}

std::shared_ptr<KXExpensiveTextCell> KXExpensiveTextCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXExpensiveTextCell>(std::move(reuseIdentifier));
    cell->textView->setDelegate(std::weak_ptr<ui::TextViewDelegate>(cell));
    return cell;
}

void KXExpensiveTextCell::setText(const std::string& text) {
    if (textView->text() != text) textView->setText(text);
    // Runs even if the text was equal, so the labels don't depend on the text view reporting a
    // change.
    refresh();
}

void KXExpensiveTextCell::refresh() {
    placeholderLab->setHidden(!textView->text().empty());
    countLab->setText(std::to_string(fnd::u16len(textView->text())) + "/100");
}

bool KXExpensiveTextCell::textViewShouldChangeTextInRange(ui::TextView& tv, ui::TextRange range,
                                                          const std::string& text) {
    // Deletions pass at any length, so a longer text put in by setText() can still be shortened.
    if (text.empty()) return true;
    // The replaced range is taken off first: with 98 characters, replacing 3 by 5 gives 100 and
    // passes, while 6 gives 101 and is refused.
    return fnd::u16len(tv.text()) - range.length + fnd::u16len(text) <= kMaxLength;
}

void KXExpensiveTextCell::textViewDidChange(ui::TextView&) { refresh(); }

void KXExpensiveTextCell::textViewDidEndEditing(ui::TextView& tv) {
    if (auto d = delegate.lock()) d->expensiveTextCellDidGetText(tv.text());
}
