/*
 * Puts the three star rows into a table cell and turns a tap into a lit row plus a call to the
 * delegate. Ratings flow in from the model through setCommentModel and out through the delegate;
 * the cell itself does not write to the model.
 */
#include "mall/comment/KXAddCommentsLevelCell.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

KXAddCommentsLevelCell::KXAddCommentsLevelCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    // Sized before the rows are built, because build takes their width from this view's bounds.
    contentView()->setFrame({0, 0, MainScreen::bounds().width(), 120});
    rows.build(*contentView(), 8);
    auto line = ui::ImageView::create(gfx::imageNamed("line_cell_top").stretchable(2, 0));
    line->setFrame({10, 112, MainScreen::bounds().width() - 20, 1});
    contentView()->addSubview(line);
}

std::shared_ptr<KXAddCommentsLevelCell> KXAddCommentsLevelCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXAddCommentsLevelCell>(std::move(reuseIdentifier));
    // Wired here because the handlers need a weak pointer to a shared cell. The cell owns the
    // buttons, so a strong capture would form a cycle and keep it alive.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 5; ++k)
            cell->rows.stars[r][k]->addTarget(
                cell,
                [weak = std::weak_ptr<KXAddCommentsLevelCell>(cell), r, k](ui::Control&) {
                    // k runs from 0 to 4, so the level passed on is 1 to 5.
                    if (auto self = weak.lock()) self->starTouched(r, k + 1);
                },
                ui::ControlEvent::TouchUpInside);
    return cell;
}

void KXAddCommentsLevelCell::setCommentModel(const std::shared_ptr<KXCommentModel>& model) {
    if (!model) return;
    // Row order 0, 1, 2 must stay the same as in starTouched, or a level would show in the wrong
    // row.
    rows.light(0, static_cast<int>(model->desctiptionLevel));
    rows.light(1, static_cast<int>(model->serviceLevel));
    rows.light(2, static_cast<int>(model->deliverLevel));
}

void KXAddCommentsLevelCell::starTouched(int row, int k) {
    // Lights the row first, so the tap shows even when no delegate is set.
    rows.light(row, k);
    auto d = delegate.lock();
    if (!d) return;
    if (row == 0) d->levelCellDidGetDescriptionLevel(*this, k);
    if (row == 1) d->levelCellDidGetServiceLevel(*this, k);
    if (row == 2) d->levelCellDidGetDeliverLevel(*this, k);
}
