/*
 * Builds two captioned lines in a row that takes no touches, and setList fills the two
 * right-aligned amounts from a keyed value.
 */
#include "mall/order/KXMallOrder4Cell.h"

#include "platform/foundation/Value.h"
#include "platform/ui/Label.h"

KXMallOrder4Cell::KXMallOrder4Cell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(gfx::Color::white());
    userInteractionEnabled = false;
    auto label = [this](const gfx::Rect& frame, const char* text, bool right) {
        auto l = ui::Label::create(frame);
        l->setFont(gfx::Font::system(14));
        if (text) l->setText(text);
        if (right) l->setTextAlignment(gfx::TextAlignment::Right);
        contentView()->addSubview(l);
        return l;
    };
    // The captions are not kept in members; the content view holds them.
    label({10, 5, 100, 20}, "消耗金钱:", false);
    label({10, 25, 100, 20}, "消耗现金券:", false);
    moneyLab = label({110, 5, 180, 20}, nullptr, true);
    pointLab = label({110, 25, 180, 20}, nullptr, true);
}

void KXMallOrder4Cell::setList(const fnd::Value& list) {
    // A missing or non-string entry gives an empty text: money "12.50" with a numeric point shows
    // ¥12.50 and an empty second amount.
    auto text = [&list](const char* key) -> std::string {
        const fnd::Value* v = fnd::child(list, key);
        return v && v->is_string() ? v->get<std::string>() : std::string();
    };
    moneyLab->setText("¥" + text("money"));
    pointLab->setText(text("point"));
}
