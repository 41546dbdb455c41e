/*
 * Provides a two-label table row whose columns are set once from the screen's width, with a
 * factory that recycles rows. Callers write texts and colours into the labels themselves.
 */
#pragma once
#include <memory>

#include "kit/MainScreen.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

// The two-column row of the billiards screens (a title on the left, its value on the right); stands
// in until the table-in-use screens land.
class KXBuyDrinksTableViewCell : public ui::TableViewCell {
public:
    explicit KXBuyDrinksTableViewCell(const std::string& reuseIdentifier)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
        const double w = MainScreen::bounds().width();
        // On a 320-point screen the title spans 15 to 160 and the value 160 to 305, so both sides
        // keep a 15-point margin.
        left = ui::Label::create(gfx::Rect{15, 0, w / 2 - 15, 44});
        left->setFont(gfx::Font::system(14));
        right = ui::Label::create(gfx::Rect{w / 2, 0, w / 2 - 15, 44});
        right->setFont(gfx::Font::system(14));
        right->setTextAlignment(gfx::TextAlignment::Right);
        contentView()->addSubview(left);
        contentView()->addSubview(right);
        selectionStyle = ui::TableViewCellSelectionStyle::None;
    }
    std::shared_ptr<ui::Label> left;
    std::shared_ptr<ui::Label> right;

    // A returned row may be a recycled one that still carries its former texts and colours, so the
    // caller has to set both labels each time.
    static std::shared_ptr<KXBuyDrinksTableViewCell> initBuyDrinksTableView(ui::TableView& table) {
        auto cell = std::dynamic_pointer_cast<KXBuyDrinksTableViewCell>(table.dequeueReusableCell("KXBuyDrinksCell"));
        if (!cell) cell = std::make_shared<KXBuyDrinksTableViewCell>("KXBuyDrinksCell");
        return cell;
    }
};
