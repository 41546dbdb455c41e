/*
 * Shows an address in three wrapping lines under a title and computes the row height they need.
 * setAdressInfo fills the labels, heightFor is static and works from the record alone, and
 * layoutSubviews places the labels. Both heightFor and layoutSubviews measure through linesFor, so
 * the height and the frames agree only while their widths and texts do.
 */
#include "mall/order/KXMallOrderAddressCell.h"

#include <algorithm>
#include <cmath>

#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Label.h"

KXMallOrderAddressCell::KXMallOrderAddressCell(const std::string& reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
    accessoryType = ui::TableViewCellAccessoryType::DisclosureIndicator;
    titleLab = ui::Label::create(gfx::Rect{});
    titleLab->setFont(gfx::Font::system(15));
    titleLab->setTextColor(gfx::Color::whiteLevel(0.25));
    titleLab->setText("收货信息：");
    contentView()->addSubview(titleLab);
    // Addresses of the members, so that the loop stores the new labels in them.
    for (auto* l : {&regionLab, &streetLab, &receiverLab}) {
        *l = ui::Label::create(gfx::Rect{});
        (*l)->setFont(gfx::Font::system(13));
        (*l)->setTextColor(gfx::Color::gray());
        (*l)->setNumberOfLines(0);
        (*l)->setLineBreakMode(gfx::LineBreakMode::CharWrap);
        contentView()->addSubview(*l);
    }
    testId = "order-address";
}

namespace {
// What the three grey lines take at a width: each wraps and the row grows, so a region, street,
// receiver or phone of the longest the address book takes is drawn whole.
struct AddressLines {
    double region, street, receiver;
};
double wrapped(const std::string& text, double width) {
    if (text.empty()) return 0;
    gfx::TextLayout layout(text, gfx::Font::system(13));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(width);
    return std::ceil(layout.size().height);
}
// Minimum heights of 20, 40 and 20 keep the usual block even for short or empty texts.
AddressLines linesFor(const std::string& region, const std::string& street, const std::string& receiver, double width) {
    return {std::max(20.0, wrapped(region, width)), std::max(40.0, wrapped(street, width)),
            std::max(20.0, wrapped(receiver, width))};
}
std::string receiverText(const KXAddressInfo& info, double width) {
    const std::string name = info.consignee.value_or(""), phone = info.phoneMobile.value_or("");
    const std::string line = name + "   " + phone;
    gfx::TextLayout layout(line, gfx::Font::system(13));
    layout.setSingleLine(true);
    // The phone goes under a name too long to share its line, never cut in two.
    return layout.size().width <= width ? line : name + "\n" + phone;
}
// The content view's width beside the disclosure arrow, less the margins.
double textWidth(double tableWidth) { return tableWidth - 35 - 20; }
}  // namespace

void KXMallOrderAddressCell::setAdressInfo(const std::shared_ptr<KXAddressInfo>& info) {
    adressInfo = info;
    regionLab->setText(info ? info->fullRegion() : "");
    streetLab->setText(info ? info->address.value_or("") : "");
    // The break between name and phone is chosen for the screen's width, while heightFor uses the
    // table's; they match for a table as wide as the screen.
    receiverLab->setText(info ? receiverText(*info, textWidth(MainScreen::bounds().width())) : "");
    for (auto& l : {regionLab, streetLab, receiverLab}) l->setHidden(!info);
    setNeedsLayout();
}

double KXMallOrderAddressCell::heightFor(const std::shared_ptr<KXAddressInfo>& info, double tableWidth) {
    if (!info) return 44;
    // A 320-point table leaves 265 points for the text.
    const double width = textWidth(tableWidth);
    const AddressLines l = linesFor(info->fullRegion(), info->address.value_or(""), receiverText(*info, width), width);
    // The title takes the first 30 points and 4 remain below. The minimum lines give 30 + 20 + 40
    // + 20 + 4 = 114; a street 64 high gives 138.
    return std::max(114.0, 30 + l.region + l.street + l.receiver + 4);
}

void KXMallOrderAddressCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = contentView()->bounds().width() - 20;
    if (!adressInfo) {
        // Without an address the title alone takes the full height of the cell.
        titleLab->setFrame({10, 0, w, bounds().height()});
        return;
    }
    // Measured again from the labels' texts, at the width the content view really has; each line
    // starts where the one above ends.
    const AddressLines l = linesFor(regionLab->text(), streetLab->text(), receiverLab->text(), w);
    titleLab->setFrame({10, 6, w, 22});
    regionLab->setFrame({10, 30, w, l.region});
    streetLab->setFrame({10, 30 + l.region, w, l.street});
    receiverLab->setFrame({10, 30 + l.region + l.street, w, l.receiver});
}
