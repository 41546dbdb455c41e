/*
 * Builds a grey heading row of three centred labels with fixed texts. The constructor makes the
 * labels alike and layoutSubviews gives them their real places.
 */
#include "insurance/KXCITableViewQuoteTitleCell.h"

#include "platform/ui/Label.h"

KXCITableViewQuoteTitleCell::KXCITableViewQuoteTitleCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    // The frame given here is provisional, the same for each label; until the first layout they
    // lie on top of one another.
    auto make = [this](const char* text) {
        auto label = ui::Label::create(gfx::Rect{0, 0, 100, 35});
        label->setFont(gfx::Font::system(14));
        label->setTextColor(gfx::Color::rgb255(102, 102, 102));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setText(text);
        contentView()->addSubview(label);
        return label;
    };
    cateLab = make("险种");
    amountLab = make("保额");
    priceLab = make("保费(元)");
}

void KXCITableViewQuoteTitleCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    auto b = contentView()->bounds();
    // A content width of 330 puts the labels at 0, 110 and 220, without gaps.
    double w = b.width() / 3;
    cateLab->setFrame({0, 0, w, b.height()});
    amountLab->setFrame({w, 0, w, b.height()});
    priceLab->setFrame({2 * w, 0, w, b.height()});
}
