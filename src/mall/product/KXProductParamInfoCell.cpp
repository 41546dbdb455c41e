/*
 * Lays out up to two rows of options from a goods record and writes the taps back into it. The
 * record's selected first index decides which second values are offered, so a first-row tap causes
 * a new layout and a second-row tap does not. Captions and grids are made on first use and
 * afterwards only hidden, moved or refilled, which suits a reused cell.
 */
#include "mall/product/KXProductParamInfoCell.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"

KXProductParamInfoCell::KXProductParamInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {}

std::shared_ptr<ui::Label> KXProductParamInfoCell::makeCaption() {
    auto l = ui::Label::create();
    l->setFont(gfx::Font::system(14));
    l->setTextColor(gfx::Color::whiteLevel(0.4));
    // Four characters are wider than the 48 points beside the options: the caption shrinks.
    l->adjustsFontSizeToFitWidth = true;
    l->minimumScaleFactor = 0.7;
    contentView()->addSubview(l);
    return l;
}

// The grid starts at x 50 and, with no gridWidth, is the screen's width less 70: 250 on a
// 320-point screen. The row limit is read only here, so gridWidth has to be set before the grid is
// first needed. The cell must be owned by a shared_ptr for shared_from_this to work.
std::shared_ptr<KXMallParamView> KXProductParamInfoCell::makeGrid() {
    auto g =
        KXMallParamView::create(gfx::Rect{50, 15, gridWidth > 0 ? gridWidth : MainScreen::bounds().width() - 70, 26});
    g->rowLimit = gridWidth;
    g->delegate = std::dynamic_pointer_cast<KXMallParamViewDelegate>(shared_from_this());
    contentView()->addSubview(g);
    return g;
}

const std::shared_ptr<ui::Label>& KXProductParamInfoCell::param1Lab() {
    if (!param1Lab_) param1Lab_ = makeCaption();
    return param1Lab_;
}
const std::shared_ptr<KXMallParamView>& KXProductParamInfoCell::param1View() {
    if (!param1View_) param1View_ = makeGrid();
    return param1View_;
}
const std::shared_ptr<ui::Label>& KXProductParamInfoCell::param2Lab() {
    if (!param2Lab_) {
        param2Lab_ = makeCaption();
        param2Lab_->setTextAlignment(gfx::TextAlignment::Center);
    }
    return param2Lab_;
}
const std::shared_ptr<KXMallParamView>& KXProductParamInfoCell::param2View() {
    if (!param2View_) param2View_ = makeGrid();
    return param2View_;
}

// Compares pointers, not contents: after editing the record already held, call updateSubviews to
// see the change.
void KXProductParamInfoCell::setGoodDetaiInfo(const std::shared_ptr<KXMallGoodsDetail>& detail) {
    if (detail == goodDetaiInfo_) return;
    goodDetaiInfo_ = detail;
    updateSubviews();
}

// Hides what exists, then shows the rows the record supports. The hiding goes through the fields,
// because the accessors would create views merely to hide them.
void KXProductParamInfoCell::updateSubviews() {
    const double width = gridWidth > 0 ? gridWidth : MainScreen::bounds().width() - 70;
    auto detail = goodDetaiInfo_;
    const auto heads = detail ? detail->attribute1List() : std::vector<std::shared_ptr<KXProductSKU>>{};
    // A cell shows only its record's rows: a product without first values shows none, so a reused
    // cell never keeps another product's captions and options.
    const bool firstRow = !heads.empty();
    if (param1Lab_) param1Lab_->setHidden(!firstRow);
    if (param1View_) param1View_->setHidden(!firstRow);
    if (param2Lab_) param2Lab_->setHidden(true);
    if (param2View_) param2View_->setHidden(true);
    if (!firstRow) return;

    auto& cap1 = param1Lab();
    cap1->setText(detail->attributeName1.value_or(""));
    auto& grid1 = param1View();
    grid1->setShowAttribute1(true);
    grid1->setCurrSelectIndex(detail->selectAtt1Index);
    grid1->setParamInfo(heads);
    // The height is read after setParamInfo, as it depends on the options the grid has been given.
    grid1->setFrame({50, 15, width, grid1->height()});
    cap1->setFrame({0, 15, 48, 26});
    cap1->setTextAlignment(gfx::TextAlignment::Center);
    cap1->setHidden(false);
    grid1->setHidden(false);

    // The group stays empty when the selected index is outside the list, for example -1, and the
    // second row then remains hidden.
    std::vector<std::shared_ptr<KXProductSKU>> group;
    if (detail->selectAtt1Index >= 0 && detail->selectAtt1Index < static_cast<int64_t>(heads.size()))
        group = detail->attributeWithId(heads[static_cast<size_t>(detail->selectAtt1Index)]->attributeValue1);
    if (group.empty()) return;
    // The second row hangs below the first grid's real height: a first grid 26 high ends at 41,
    // which puts the caption at 51 and the second grid at 48.
    const double below = grid1->frame().maxY();
    auto& cap2 = param2Lab();
    cap2->setText(detail->attributeName2.value_or(""));
    cap2->setFrame({0, below + 10, 48, 26});
    auto& grid2 = param2View();
    grid2->setCurrSelectIndex(detail->selectAtt2Index);
    grid2->setShowAttribute1(false);
    grid2->setParamInfo(group);
    grid2->setFrame({50, below + 7, width, grid2->height()});
    cap2->setHidden(false);
    grid2->setHidden(false);
}

// Skips hidden grids, since they keep the frame of an earlier record.
double KXProductParamInfoCell::optionsBottom() const {
    double bottom = 0;
    for (const auto& grid : {param1View_, param2View_})
        if (grid && !grid->isHidden()) bottom = std::max(bottom, grid->frame().maxY());
    return bottom;
}

// The record is updated before the delegate is told, so a delegate that reads it finds the new
// choice.
void KXProductParamInfoCell::didSelectProductParam(const std::shared_ptr<KXProductSKU>& sku, int64_t index,
                                                   bool isAttribute1) {
    if (!goodDetaiInfo_ || !sku) return;
    if (isAttribute1) {
        goodDetaiInfo_->selectAtt1Index = index;
        // The second values belong to the first one chosen, so an old second index could point at
        // another value or past the end; it goes back to the first entry.
        goodDetaiInfo_->selectAtt2Index = 0;
        updateSubviews();
    } else {
        goodDetaiInfo_->selectAtt2Index = index;
    }
    goodDetaiInfo_->currentsSUK = sku;
    if (auto d = delegate.lock()) d->didSelectProductSKU(sku);
}
