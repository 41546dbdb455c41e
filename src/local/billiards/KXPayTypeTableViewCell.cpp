/*
 * Builds and lays out a row with a caption and a choice mark, reusing cells from the table where
 * it can.
 */
#include "local/billiards/KXPayTypeTableViewCell.h"

#include "kit/KitImages.h"

KXPayTypeTableViewCell::KXPayTypeTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    typeLable = ui::Label::create(gfx::Rect{});
    typeLable->setFont(gfx::Font::system(15));
    contentView()->addSubview(typeLable);
    selectImg = ui::ImageView::create(gfx::Rect{});
    contentView()->addSubview(selectImg);
}

// A new cell is made when the queue has none or holds another class under this id.
std::shared_ptr<KXPayTypeTableViewCell> KXPayTypeTableViewCell::initPayTypeTableView(ui::TableView& tableView) {
    auto cell = std::dynamic_pointer_cast<KXPayTypeTableViewCell>(tableView.dequeueReusableCell(kReuseId));
    return cell ? cell : std::make_shared<KXPayTypeTableViewCell>();
}

// Once billCity is set, later items are ignored, so a caller reusing the cell must update the
// caption and mark itself.
void KXPayTypeTableViewCell::setBillCity(const std::shared_ptr<KXBilliardsCity>& item) {
    if (!item || billCity) return;
    billCity = item;
    typeLable->setText(item->orderNum.value_or(""));
    selectImg->setImage(kitImage(item->tabNum.value_or("")));
}

void KXPayTypeTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto b = contentView()->bounds();
    // At 375 by 44 points the caption spans 15 to 330 and the mark 338 to 360, 11 points from the
    // top.
    typeLable->setFrame({15, 0, b.width() - 60, b.height()});
    selectImg->setFrame({b.width() - 37, (b.height() - 22) / 2, 22, 22});
}
