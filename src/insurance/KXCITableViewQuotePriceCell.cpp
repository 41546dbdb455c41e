/*
 * Presents one insurance item in three columns: name, value button and premium. setFillType picks
 * what is visible and how the button looks from the item's kind, and a tap on the button goes to
 * the delegate, which can read the item from fillType. After changing an item in place, its owner
 * has to call setFillType again to refresh the row.
 */
#include "insurance/KXCITableViewQuotePriceCell.h"

#include "core/Money.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {
// The last inset, 15, keeps the right end of the image from being stretched. The title inset of 15
// used with this background keeps the text off that part.
gfx::Image selectBackground() { return gfx::imageNamed("select_bj").resizable(gfx::EdgeInsets{3, 4, 4, 15}); }
gfx::Image inputBackground() { return gfx::imageNamed("input_bj").resizable(gfx::EdgeInsets{3, 4, 4, 3}); }
}  // namespace

KXCITableViewQuotePriceCell::KXCITableViewQuotePriceCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    setHiddenLine(true);
    nameLab = ui::Label::create(gfx::Rect{10, 6, 86, 44});
    nameLab->setFont(gfx::Font::system(13));
    nameLab->setNumberOfLines(2);
    contentView()->addSubview(nameLab);
    selectBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    selectBtn->setFrame({116, 12, 86, 30});
    selectBtn->setBackgroundImageForState(selectBackground(), ui::ControlStateBit::Normal);
    selectBtn->titleEdgeInsets = gfx::EdgeInsets{0, 0, 0, 15};
    selectBtn->setTitleColorForState(gfx::Color::rgb255(51, 51, 51), ui::ControlStateBit::Normal);
    selectBtn->setFont(gfx::Font::system(13));
    contentView()->addSubview(selectBtn);
    priceLab = ui::Label::create(gfx::Rect{223, 12, 86, 30});
    priceLab->setFont(gfx::Font::system(14));
    priceLab->setTextAlignment(gfx::TextAlignment::Center);
    priceLab->setTextColor(gfx::Color::rgb255(161, 0, 0));
    contentView()->addSubview(priceLab);
}

// Connects the button once the cell is owned by a shared pointer, since the handler needs a weak
// one. The cell owns the button, so a strong capture would keep the cell alive for ever.
std::shared_ptr<KXCITableViewQuotePriceCell> KXCITableViewQuotePriceCell::create() {
    auto cell = std::make_shared<KXCITableViewQuotePriceCell>();
    std::weak_ptr<KXCITableViewQuotePriceCell> weak = cell;
    cell->selectBtn->addTarget(
        weak,
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self) return;
            if (auto d = self->delegate.lock()) d->quoteCellDidClick(*self);
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

// The comparison is by pointer, so passing the same item again leaves the name alone but still
// refreshes value and premium. A null item clears the name of the previous one and changes nothing
// else.
void KXCITableViewQuotePriceCell::setFillType(const std::shared_ptr<KXCICarInfoFillType>& item) {
    if (item != fillType) {
        fillType = item;
        nameLab->setText(item ? item->inputShowName.value_or("") : "");
    }
    if (!item) return;
    // A cell may have shown another kind before, so each handled kind sets the button's visibility
    // and the premium text itself instead of relying on the constructor.
    switch (item->kind()) {
        case 21: {
            selectBtn->setHidden(false);
            selectBtn->setBackgroundImageForState(selectBackground(), ui::ControlStateBit::Normal);
            selectBtn->titleEdgeInsets = gfx::EdgeInsets{0, 0, 0, 15};
            // The raw value is the fallback title when no choice matches. With value "2" and a
            // choice whose value is "2" and key "B", the button shows "B"; without such a choice
            // it shows "2".
            std::string title = item->value.value_or("");
            if (item->selectValueList)
                for (const auto& c : *item->selectValueList)
                    if (c.value && item->value && *c.value == *item->value) {
                        title = c.key.value_or("");
                        break;
                    }
            selectBtn->setTitleForState(title, ui::ControlStateBit::Normal);
            priceLab->setText(Money::leading(item->serverValue).text());
            break;
        }
        // Nothing to choose for this kind: the button is hidden and only the premium is shown.
        case 50:
            selectBtn->setHidden(true);
            priceLab->setText(Money::leading(item->serverValue).text());
            break;
        // The value is shown as it stands on the input background, without the right inset, and
        // the premium column is emptied.
        case 40:
            selectBtn->setHidden(false);
            selectBtn->setBackgroundImageForState(inputBackground(), ui::ControlStateBit::Normal);
            selectBtn->titleEdgeInsets = gfx::EdgeInsets{};
            selectBtn->setTitleForState(item->value.value_or(""), ui::ControlStateBit::Normal);
            priceLab->setText("");
            break;
        default:
            break;
    }
}

// Each column is a third of the row less 20. With W = 330 they start at 10, 120 and 230 and are 90
// wide, in line with the columns of KXCITableViewQuoteCheckCell.
void KXCITableViewQuotePriceCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double W = bounds().width();
    double w = W / 3 - 20;
    auto place = [&](ui::View& v, double x) {
        auto f = v.frame();
        v.setFrame({x, f.y(), w, f.height()});
    };
    place(*nameLab, 10);
    place(*selectBtn, W / 3 + 10);
    place(*priceLab, 2 * W / 3 + 10);
}
