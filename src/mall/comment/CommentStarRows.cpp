/*
 * Lays out three titled rows of five star buttons and keeps each rating only in the buttons'
 * selected state: light writes it and lit counts it back. build has to run first, because it fills
 * the stars array that both of them dereference.
 */
#include "mall/comment/CommentStarRows.h"

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

void CommentStarRows::build(ui::View& into, double y) {
    const char* const titles[3] = {"描述相符", "服务态度", "发货速度"};
    for (int r = 0; r < 3; ++r) {
        auto bg = ui::View::create(gfx::Rect{0, y + r * 32.0, into.bounds().width(), 32});
        bg->setBackgroundColor(std::nullopt);
        auto label = ui::Label::create(gfx::Rect{15, 6, 70, 20});
        label->setFont(gfx::Font::system(14));
        label->setTextColor(gfx::Color::whiteLevel(0.3));
        label->setText(titles[r]);
        bg->addSubview(label);
        for (int k = 0; k < 5; ++k) {
            auto star = ui::Button::createWithType(ui::ButtonType::Custom);
            // Stars are 26 wide on a 32 step, so they start at 95, 127, 159, 191 and 223.
            star->setFrame({95 + k * 32.0, 3, 26, 26});
            star->setImageForState(gfx::imageNamed("star_n"), ui::ControlStateBit::Normal);
            star->setImageForState(gfx::imageNamed("star_h"), ui::ControlStateBit::Selected);
            // Row 1 with k 2 gives 20 + 2 + 1 = 23.
            star->tag = kBases[r] + k + 1;
            star->testId = "star-" + std::to_string(kBases[r] + k + 1);
            bg->addSubview(star);
            stars[r][k] = star;
        }
        into.addSubview(bg);
        backgrounds[r] = bg;
    }
    // Three rows of 32 make 96, so y 8 gives 104.
    bottom = y + 96;
}

// With n 3, stars 0 to 2 are selected and the rest cleared; 0 clears the row.
void CommentStarRows::light(int row, int n) {
    for (int k = 0; k < 5; ++k) stars[row][k]->setSelected(k < n);
}

int CommentStarRows::lit(int row) const {
    int n = 0;
    for (int k = 0; k < 5; ++k) n += stars[row][k]->isSelected() ? 1 : 0;
    return n;
}
