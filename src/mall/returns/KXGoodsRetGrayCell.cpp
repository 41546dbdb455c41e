/*
 * Builds the key and value row once, then adjusts it through three switches whose flags start
 * true, matching what the constructor lays out. The required switch moves the key, the grey one
 * colours the panel, and the selectable one shows the arrow and decides how far the value reaches.
 * Selection and highlight both end in shade, which acts only on a grey, selectable row.
 */
#include "mall/returns/KXGoodsRetGrayCell.h"

#include "core/views/ViewFrame.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <numbers>

namespace {
constexpr double kPanelX = 15, kPanelHeight = 40;
}

gfx::Color KXGoodsRetGrayCell::grayColor() { return gfx::Color::rgb255(234, 235, 235); }

KXGoodsRetGrayCell::KXGoodsRetGrayCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    rowWidth_ = MainScreen::bounds().width();
    // Two points higher than the panel, which leaves a gap between the panels of neighbouring
    // rows.
    setFrame({0, 0, rowWidth_, 42});
    contentView()->setFrame({0, 0, rowWidth_, 42});
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    grayView = ui::View::create(gfx::Rect{kPanelX, 0, rowWidth_ - 2 * kPanelX, kPanelHeight});
    grayView->setBackgroundColor(grayColor());
    addCorner(*grayView, 3);
    contentView()->addSubview(grayView);

    nessaryImage = ui::ImageView::create(kitImage("g_ret_nes"));
    auto mark = nessaryImage->frame();
    nessaryImage->setFrame({3, (kPanelHeight - mark.height()) / 2, mark.width(), mark.height()});
    grayView->addSubview(nessaryImage);

    keyLab = ui::Label::create(gfx::Rect{nessaryImage->frame().maxX() + 2, 0, 110, kPanelHeight});
    keyLab->setBackgroundColor(gfx::Color::clear());
    keyLab->setFont(gfx::Font::system(14));
    grayView->addSubview(keyLab);

    valueLab = ui::Label::create(gfx::Rect{keyLab->frame().maxX() + 5, 0, 150, kPanelHeight});
    valueLab->setBackgroundColor(gfx::Color::clear());
    valueLab->setTextColor(gfx::Color::black());
    valueLab->setFont(gfx::Font::system(14));
    grayView->addSubview(valueLab);

    // The arrow turned a quarter so that it points down.
    indicator = ui::ImageView::create(kitImage("cell_indicator"));
    auto arrow = indicator->frame();
    indicator->setFrame({grayView->bounds().width() - 5 - arrow.width(), (kPanelHeight - arrow.height()) / 2,
                         arrow.width(), arrow.height()});
    indicator->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    grayView->addSubview(indicator);
    // The value label was created 150 wide; this fits it to the arrow for the initial selectable
    // state.
    placeValue();
}

void KXGoodsRetGrayCell::placeValue() {
    // A subclass may have taken the label out of the panel, as KXGoodsRetNumCell does; its frame
    // is then left alone.
    if (!valueLab->superview()) return;
    const double x = valueLab->frame().x();
    const double end = selectable_ ? indicator->frame().x() : grayView->bounds().width();
    // With a 290-wide panel, no arrow and the label at 126, the width becomes 164. The lower bound
    // keeps it from going negative when the label starts past the end.
    valueLab->setFrame({x, valueLab->frame().y(), std::max(0.0, end - x), valueLab->frame().height()});
}

void KXGoodsRetGrayCell::setNessary(bool on) {
    if (on == nessary_) return;
    nessary_ = on;
    nessaryImage->setHidden(!on);
    auto f = keyLab->frame();
    // Without the mark the key slides into its place. The value label does not move, so values
    // stay in one column across rows with and without a mark.
    const double x = on ? nessaryImage->frame().maxX() + 2 : nessaryImage->frame().x();
    keyLab->setFrame({x, f.y(), f.width(), f.height()});
}

void KXGoodsRetGrayCell::setIsGray(bool on) {
    if (on == isGray_) return;
    isGray_ = on;
    grayView->setBackgroundColor(on ? grayColor() : gfx::Color::clear());
}

void KXGoodsRetGrayCell::setSelectable(bool on) {
    if (on == selectable_) return;
    selectable_ = on;
    indicator->setHidden(!on);
    placeValue();
}

void KXGoodsRetGrayCell::shade(bool dark, bool animated) {
    // A clear panel must stay clear, and a row that cannot be chosen shows no reaction.
    if (!isGray_ || !selectable_) return;
    // The block captures the panel and not the cell, so it stays valid if the cell goes away
    // during the animation.
    auto panel = grayView;
    // Going back to grayColor is right because only grey rows get this far.
    auto apply = [panel, dark] { panel->setBackgroundColor(dark ? gfx::Color::darkGray() : grayColor()); };
    if (animated)
        ui::View::animate(0.3, apply);
    else
        apply();
}

void KXGoodsRetGrayCell::setSelected(bool selected, bool animated) {
    ui::TableViewCell::setSelected(selected, animated);
    shade(selected, animated);
}

void KXGoodsRetGrayCell::setHighlighted(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlighted(highlighted, animated);
    shade(highlighted, animated);
}
