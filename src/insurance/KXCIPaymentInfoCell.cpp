/*
 * Builds four caption and value rows and lays them out at even distances. The value labels start
 * without text and are public, so whoever shows the cell fills them in.
 */
#include "insurance/KXCIPaymentInfoCell.h"

#include "platform/ui/Label.h"

KXCIPaymentInfoCell::KXCIPaymentInfoCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    static const char* const kCaptions[] = {"订单号:", "产品:", "订单金额:", "可获得:"};
    // Same order as kCaptions, so that each value lands beside its caption; the last two, from
    // index 2 on, are red.
    std::shared_ptr<ui::Label>* values[] = {&orderNoLabel, &productLabel, &orderAmountLabel, &orderPointLabel};
    for (int i = 0; i < 4; ++i) {
        captions_[i] = ui::Label::create();
        captions_[i]->setFont(gfx::Font::system(14));
        captions_[i]->setTextColor(gfx::Color::rgb255(102, 102, 102));
        captions_[i]->setText(kCaptions[i]);
        contentView()->addSubview(captions_[i]);
        *values[i] = ui::Label::create();
        (*values[i])->setFont(gfx::Font::system(14));
        (*values[i])->setTextColor(i >= 2 ? gfx::Color::rgb255(161, 0, 0) : gfx::Color::rgb255(51, 51, 51));
        contentView()->addSubview(*values[i]);
    }
}

void KXCIPaymentInfoCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width();
    std::shared_ptr<ui::Label> values[] = {orderNoLabel, productLabel, orderAmountLabel, orderPointLabel};
    for (int i = 0; i < 4; ++i) {
        // Rows are 32 apart and 24 high: the last, i = 3, starts at 15 + 96 = 111 and ends at 135.
        double y = 15 + i * 32;
        captions_[i]->setFrame({15, y, 80, 24});
        // Starts where the caption ends (15 + 80 = 95) and stops 15 before the right edge, as 95 +
        // w - 110 = w - 15.
        values[i]->setFrame({95, y, w - 110, 24});
    }
}
