/*
 * Builds a table cell in which the member types a problem description into a text box under the
 * heading panel, with a placeholder and a running count. Text set by the page enters through
 * setDescTxt, and typing enters through textViewDidChange. Both end in showCount, which derives
 * the counter and the placeholder from the text box itself. The text goes back to the page through
 * the weak delegate when editing is about to end.
 */
#include "mall/returns/KXGoodsRetTextCell.h"

#include "kit/KitImages.h"
#include "platform/foundation/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXGoodsRetTextCell::KXGoodsRetTextCell(std::string reuseIdentifier) : KXGoodsRetGrayCell(std::move(reuseIdentifier)) {
    setIsGray(false);
    setSelectable(false);
    keyLab->setText("问题描述");
    valueLab->setText("");
    // The box runs from the mark's left edge to the arrow's right edge, below the panel.
    const double left = grayView->frame().x() + nessaryImage->frame().x();
    const double right = grayView->frame().x() + indicator->frame().maxX();
    const gfx::Rect box{left, grayView->frame().maxY(), right - left, 75};
    auto back = ui::ImageView::create(box);
    back->setImage(kitImage("comment_text").stretchable(5, 5));
    contentView()->addSubview(back);
    commentView = ui::TextView::create(box);
    commentView->font = gfx::Font::system(12);
    commentView->setBackgroundColor(gfx::Color::clear());
    commentView->returnKeyType = ui::ReturnKeyType::Default;
    commentView->testId = "return-desc";
    contentView()->addSubview(commentView);
    // Inset by 5 at both sides of the box, hence the width less 10.
    placeholderLab = ui::Label::create(gfx::Rect{box.x() + 5, box.y() + 8, box.width() - 10, 16});
    placeholderLab->setFont(gfx::Font::system(12));
    placeholderLab->setTextColor(gfx::Color::whiteLevel(0.7));
    placeholderLab->setText("问题描述，最多输入200字");
    // Lies on top of the text box, so it must let touches through for a tap there to start
    // editing.
    placeholderLab->userInteractionEnabled = false;
    contentView()->addSubview(placeholderLab);
    charNumLab = ui::Label::create(gfx::Rect{box.maxX() - 70, box.maxY() + 5, 70, 10});
    charNumLab->setTextAlignment(gfx::TextAlignment::Right);
    charNumLab->setTextColor(gfx::Color::lightGray());
    charNumLab->setFont(gfx::Font::system(12));
    contentView()->addSubview(charNumLab);
    showCount();
}

// Reads commentView rather than descTxt, so the count follows typing as well as set text. An empty
// box gives "(0/200)" and shows the placeholder.
void KXGoodsRetTextCell::showCount() {
    const std::string& text = commentView->text();
    charNumLab->setText("(" + std::to_string(fnd::u16len(text)) + "/200)");
    placeholderLab->setHidden(!text.empty());
}

void KXGoodsRetTextCell::setDescTxt(const std::string& text) {
    descTxt = text;
    commentView->setText(text);
    showCount();
}

// Cuts before counting, so a paste that would make 230 is shortened to 200 and the counter then
// reads "(200/200)".
void KXGoodsRetTextCell::textViewDidChange(ui::TextView& view) {
    if (fnd::u16len(view.text()) > static_cast<size_t>(kMaxChars))
        view.setText(fnd::u16substr(view.text(), 0, kMaxChars));
    showCount();
}

// Hands over the text as it stands in the view and does not refuse to end editing. With the
// delegate gone, the text is not passed on.
bool KXGoodsRetTextCell::textViewShouldEndEditing(ui::TextView& view) {
    if (auto d = delegate.lock()) d->descCellDidGetText(*this, view.text());
    return true;
}
