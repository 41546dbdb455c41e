/*
 * Shows an editable comment over a background picture, with a separate label acting as the
 * placeholder. setCommentModel copies the model's text into the view, typing only toggles the
 * placeholder, and the end of editing writes the text back to the model.
 */
#include "mall/comment/KXAddCommentsDescCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXAddCommentsDescCell::KXAddCommentsDescCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const double w = MainScreen::bounds().width();
    auto bg = ui::ImageView::create(gfx::imageNamed("comment_text").stretchable(5, 5));
    bg->setFrame({12, 6, w - 24, 83});
    contentView()->addSubview(bg);
    commentView = ui::TextView::create(gfx::Rect{14, 8, w - 28, 79});
    commentView->font = gfx::Font::system(14);
    commentView->setBackgroundColor(std::nullopt);
    contentView()->addSubview(commentView);
    placeholderLab = ui::Label::create(gfx::Rect{20, 16, w - 40, 18});
    placeholderLab->setFont(gfx::Font::system(13));
    placeholderLab->setTextColor(gfx::Color::whiteLevel(0.7));
    // The label lies on top of the text view, so it must let touches through or a tap on it would
    // not start editing.
    placeholderLab->userInteractionEnabled = false;
    contentView()->addSubview(placeholderLab);
}

std::shared_ptr<KXAddCommentsDescCell> KXAddCommentsDescCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXAddCommentsDescCell>(std::move(reuseIdentifier));
    // A weak pointer to the cell needs an existing shared owner, which the constructor does not
    // have yet, so the text view is hooked up here.
    cell->commentView->setDelegate(std::weak_ptr<ui::TextViewDelegate>(cell));
    return cell;
}

void KXAddCommentsDescCell::setCommentModel(const std::shared_ptr<KXCommentModel>& model) {
    commentModel = model;
    const std::string text = model ? model->comment.value_or("") : "";
    // Skips the assignment when the text already matches, so binding the same model again leaves
    // the text view alone.
    if (commentView->text() != text) commentView->setText(text);
    // Only an evaluable of 2 selects the follow-up wording; any other value, or a null model, gets
    // the first one.
    placeholderLab->setText(model && model->evaluable == 2 ? kFollowUpPlaceholder : kFirstPlaceholder);
    placeholderLab->setHidden(!text.empty());
}

void KXAddCommentsDescCell::textViewDidBeginEditing(ui::TextView&) {
    if (auto d = delegate.lock()) d->descCellDidBeginEditing(*this);
}

void KXAddCommentsDescCell::textViewDidChange(ui::TextView& tv) { placeholderLab->setHidden(!tv.text().empty()); }

void KXAddCommentsDescCell::textViewDidEndEditing(ui::TextView& tv) {
    // Typed text reaches the model only here, so editing must end before the model's comment is
    // read.
    if (commentModel) commentModel->comment = tv.text();
}
