/*
 * Shows the claimed order line with a button that asks the delegate to open the uploaded details.
 * setGoodsInfo() fills the labels and requests a layout, and layoutSubviews() then places
 * everything under the name. The name's height is kept between 34 points and two lines of its
 * font. rowHeight() uses the same limits, so a row sized with it fits what the layout does.
 */
#include "mall/guarantee/KXIndemnityProgresSummaryCell.h"

#include <algorithm>
#include <cmath>

#include "core/Money.h"
#include "kit/MainScreen.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXIndemnityProgresSummaryCell::KXIndemnityProgresSummaryCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const double f = MainScreen::factor();
    picView = ui::ImageView::create(gfx::Rect{10, 10, 60, 60});
    picView->setContentMode(ui::ContentMode::ScaleAspectFill);
    picView->setClipsToBounds(true);
    contentView()->addSubview(picView);
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setTextColor(gfx::Color::whiteLevel(0.2));
    // No limit by count: the height that layoutSubviews() gives the label is what cuts the name.
    textLabel()->setNumberOfLines(0);
    // A name past its two lines ends in "…": broken by characters, the third line would go unseen.
    textLabel()->setLineBreakMode(gfx::LineBreakMode::TruncateTail);
    auto label = [&](const gfx::Rect& frame, double white) {
        auto l = ui::Label::create(frame);
        l->setFont(gfx::Font::system(14));
        l->setTextColor(gfx::Color::whiteLevel(white));
        contentView()->addSubview(l);
        return l;
    };
    priceLab = label({84, 46, f * 216, 16}, 0.4);
    quantityLab = label({84, 66, 90, 16}, 0.6);
    specLab = label({84, 86, 140, 16}, 0.6);
    specLab->truncatesOnPurpose = true;  // a long 规格 text ends in "…" on its 140 points
    detailBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    detailBtn->setFrame({84, 96, 120, 36});
    detailBtn->setTitleForState("查看上传详情", ui::ControlStateBit::Normal);
    detailBtn->titleLabel()->setFont(gfx::Font::system(15));
    detailBtn->setTitleColorForState(gfx::Color::rgb255(218, 0, 0), ui::ControlStateBit::Normal);
    detailBtn->setBackgroundImageForState(gfx::imageNamed("g_btn_checkinfo").stretchable(4, 6),
                                          ui::ControlStateBit::Normal);
    contentView()->addSubview(detailBtn);
}

std::shared_ptr<KXIndemnityProgresSummaryCell> KXIndemnityProgresSummaryCell::create(std::string reuseIdentifier) {
    auto cell = std::make_shared<KXIndemnityProgresSummaryCell>(std::move(reuseIdentifier));
    // Connected here because the constructor has no shared pointer to the cell yet; the weak
    // capture keeps the button from holding the cell that owns it.
    cell->detailBtn->addTarget(
        cell,
        [weak = std::weak_ptr<KXIndemnityProgresSummaryCell>(cell)](ui::Control&) {
            if (auto self = weak.lock()) self->checkIndemnityDetail();
        },
        ui::ControlEvent::TouchUpInside);
    return cell;
}

std::string KXIndemnityProgresSummaryCell::priceText(const KXMallOrderItem& item) {
    // The price goes through Money for its plain text, while the points are text read as a whole
    // number, with a missing value read as empty text.
    return "会员价: ¥" + Money::leading(item.price).plainText() + "+" +
           std::to_string(fnd::longLongValue(item.points.value_or(""))) + "现金券";
}

void KXIndemnityProgresSummaryCell::setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& item) {
    // Null leaves the shown goods in place. The same object is skipped too, so changing its fields
    // and passing it again does not refresh the cell.
    if (!item || item == goodsInfo) return;
    goodsInfo = item;
    textLabel()->setText(item->productName.value_or(""));
    priceLab->setText(priceText(*item));
    quantityLab->setText("购买数量: " + std::to_string(item->quantity));
    specLab->setText(item->attributesText.value_or(""));
    if (item->pictureBigUrl) ui::ImageLoader::shared().setImage(picView, *item->pictureBigUrl);
    setNeedsLayout();
}

void KXIndemnityProgresSummaryCell::checkIndemnityDetail() {
    // The delegate is held weakly; once it is gone, a tap does nothing.
    if (auto d = delegate.lock()) d->checkIndemnityDetail();
}

namespace {
// The name as its label wraps it, and the height of two of its lines.
double wrappedNameHeight(const std::string& name) {
    gfx::TextLayout layout(name, gfx::Font::system(14));
    // Has to be the width layoutSubviews() gives the name label, or the measured lines would
    // differ from the shown ones.
    layout.setMaxWidth(MainScreen::factor() * 216);
    return std::ceil(layout.size().height);
}
double twoNameLines() { return std::ceil(2 * gfx::Font::system(14).lineHeight()); }
}  // namespace

double KXIndemnityProgresSummaryCell::nameHeight(const std::optional<std::string>& name) {
    return nameHeightOf(wrappedNameHeight(name.value_or("")));
}

double KXIndemnityProgresSummaryCell::nameHeightOf(double wrapped) {
    // If two lines took 36 points, a wrapped height of 18 would give 34, one of 36 would stay 36,
    // and three lines at 54 would be cut to 36.
    return std::max(34.0, std::min(wrapped, twoNameLines()));
}

double KXIndemnityProgresSummaryCell::rowHeight(const std::shared_ptr<KXMallOrderItem>& item) {
    // Only what the name takes beyond 34 is added: a name of 36 points makes the row 144. A null
    // item is measured like an empty name.
    return 142 + nameHeight(item ? item->productName : std::nullopt) - 34;
}

void KXIndemnityProgresSummaryCell::layoutSubviews() {
    // The base class goes first, so that the frames set below are the ones that stay.
    KXBaseLineCell::layoutSubviews();
    // Measures the text the label holds rather than goodsInfo, so the layout fits what is on
    // screen.
    const double wrapped = wrappedNameHeight(textLabel()->text());
    const double name = nameHeightOf(wrapped);
    // The shift for everything under the name: 0 for a short name, 2 when the name takes 36
    // points.
    const double down = name - 34;
    textLabel()->setFrame({84, 10, MainScreen::factor() * 216, name});
    // Past its two lines a name ends in "…", as the row is laid out.
    textLabel()->truncatesOnPurpose = wrapped > twoNameLines();
    priceLab->setFrame({84, 46 + down, priceLab->frame().width(), 16});
    quantityLab->setFrame({84, 66 + down, 90, 16});
    specLab->setFrame({84, 86 + down, 140, 16});
    gfx::Rect b = detailBtn->frame();
    // Without attributes the button moves up 10 points into the free space. With them it starts at
    // 106, below their line ending at 102, and its 36 points reach the row's basic height of 142.
    detailBtn->setFrame({b.x(), (specLab->text().empty() ? 96.0 : 106.0) + down, b.width(), b.height()});
}
