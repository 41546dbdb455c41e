/*
 * Shows one category name in a row whose background alone tells whether it is selected, white for
 * selected and grey otherwise. Cells have to come from create, since the constructor leaves the
 * label unset and the other methods use it unchecked.
 */
#include "mall/category/KXCategoryCell.h"

#include "HttpKit/Mall/KXMallCategoryInfo.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXCategoryCell> KXCategoryCell::create(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<KXCategoryCell>(reuseIdentifier);
    // This size is provisional; layoutSubviews stretches the label over the content view.
    cell->cateNameLab = ui::Label::create(gfx::Rect{0, 0, 80, 50});
    cell->cateNameLab->setFont(gfx::Font::system(14));
    cell->cateNameLab->setTextColor(gfx::Color::whiteLevel(0.2));
    cell->cateNameLab->setTextAlignment(gfx::TextAlignment::Center);
    cell->cateNameLab->setBackgroundColor(gfx::Color::clear());
    cell->contentView()->addSubview(cell->cateNameLab);
    return cell;
}

KXCategoryCell::KXCategoryCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    // The built-in highlight is off because setSelected paints the background itself.
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setSeparatorLeftInset(0);
    setBackgroundColor(rowGrey());
}

void KXCategoryCell::setWithCategory(const std::shared_ptr<KXMallCategoryInfo>& category) {
    // Cells are reused, so a missing category or name must clear the old text.
    cateNameLab->setText(category ? category->cate_name.value_or("") : std::string());
}

void KXCategoryCell::setSelected(bool selected, bool animated) {
    KXBaseLineCell::setSelected(selected, animated);
    auto me = self<KXCategoryCell>();
    gfx::Color to = selected ? gfx::Color::white() : rowGrey();
    if (animated)
        ui::View::animate(0.3, [me, to] { me->setBackgroundColor(to); });
    else
        setBackgroundColor(to);
}

void KXCategoryCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    cateNameLab->setFrame(contentView()->bounds());
}
