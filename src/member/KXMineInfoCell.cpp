/*
 * Draws a menu row with a chevron, a red dot, a count badge and an optional detail text. The
 * setters keep the state and change the views at once, while places are worked out in
 * layoutSubviews, starting from the frames the base class gives. setUp has to run before the
 * setters, as they use the views it makes. prepareForReuse puts the state back to its defaults.
 */
#include "member/KXMineInfoCell.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMineInfoCell::KXMineInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : KXBaseLineCell(style, std::move(reuseIdentifier)) {}

void KXMineInfoCell::setUp() {
    selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    textLabel()->setFont(gfx::Font::system(17));
    textLabel()->setBackgroundColor(std::nullopt);
    if (auto detail = detailTextLabel()) detail->setFont(gfx::Font::system(16));
    imageView()->contentMode = ui::ContentMode::ScaleAspectFit;
    indicator = ui::ImageView::create(gfx::imageNamed("cell_indicator"));
    placeIndicator();
    addSubview(indicator);
    redPointView = ui::ImageView::create(gfx::imageNamed("h_icon3"));
    redPointView->setFrame({154, 20, 7, 7});
    redPointView->setHidden(true);
    redPointView->testId = "mine-red-dot";
    contentView()->addSubview(redPointView);
}

void KXMineInfoCell::setHasNew(bool v) {
    hasNew_ = v;
    redPointView->setHidden(!v);
}

void KXMineInfoCell::setExpand(bool v) {
    if (v == expand_) return;
    expand_ = v;
    // A quarter turn when open; the chevron's bounds and centre stay as placeIndicator set them.
    indicator->setTransform(v ? gfx::AffineTransform::rotation(std::numbers::pi / 2)
                              : gfx::AffineTransform::identity());
}

// The badge label is made at the first count other than zero and from then on is hidden or shown,
// so rows without a count don't carry one.
void KXMineInfoCell::setRedCount(int64_t count) {
    if (count == redCount_) return;
    redCount_ = count;
    if (count == 0) {
        if (redCountLab) redCountLab->setHidden(true);
        return;
    }
    if (!redCountLab) {
        redCountLab = ui::Label::create();
        redCountLab->setBackgroundColor(gfx::Color::rgb255(230, 0, 18));
        redCountLab->setTextColor(gfx::Color::white());
        redCountLab->setTextAlignment(gfx::TextAlignment::Center);
        redCountLab->setFont(gfx::Font::system(12));
        redCountLab->setClipsToBounds(true);
        redCountLab->testId = "mine-count-badge";
        contentView()->addSubview(redCountLab);
    }
    redCountLab->setText(std::to_string(count));
    redCountLab->setHidden(false);
    // The badge's width and place depend on its text, so a new count needs another layout pass.
    setNeedsLayout();
}

void KXMineInfoCell::placeIndicator() {
    // By its centre and its own size, never by its frame: turned a quarter, its frame is the turned
    // box, and a row of another height resizing that box would leave the chevron stretched.
    const gfx::Rect b = bounds();
    indicator->setBounds({0, 0, 7, 12});
    indicator->setCenter({b.width() - 13.5, b.height() / 2});
}

void KXMineInfoCell::placeBadge() {
    if (!redCountLab || redCount_ == 0) return;
    // The title shrinks to its text, still centred on the row, so the badge can follow it.
    const double rowHeight = contentView()->bounds().height();
    textLabel()->sizeToFit();
    auto title = textLabel()->frame();
    title = {title.x(), (rowHeight - title.height()) / 2, title.width(), title.height()};
    textLabel()->setFrame(title);
    redCountLab->sizeToFit();
    auto size = redCountLab->frame().size;
    // At least 15 wide, so a single digit gets a pill and not a sliver. With a title ending at 90,
    // the badge starts at 100.
    double w = std::max(15.0, size.width), h = size.height;
    redCountLab->setFrame({title.maxX() + 10, (rowHeight - h) / 2, w, h});
    redCountLab->setCornerRadius(h / 2);
}

void KXMineInfoCell::prepareForReuse() {
    KXBaseLineCell::prepareForReuse();
    // Goes through the setters so that the dot, chevron and badge change along with the values.
    setHasNew(false);
    intent = false;
    setExpand(false);
    setRedCount(0);
}

void KXMineInfoCell::layoutSubviews() {
    // The base class sets the standard frames first, and the shifts below start from them.
    KXBaseLineCell::layoutSubviews();
    placeIndicator();
    if (intent) {
        // An image 30 wide gives a shift of 5, and the title moves by the same amount to keep its
        // gap.
        double shift = 20 - imageView()->frame().width() / 2;
        imageView()->setFrame(imageView()->frame().offset(shift, 0));
        textLabel()->setFrame(textLabel()->frame().offset(shift, 0));
    }
    if (auto detail = detailTextLabel()) {
        auto f = detail->frame().offset(-10, 0);
        // A detail longer than its room takes what is left before the chevron rather than be cut.
        double want = detail->sizeThatFits({1e6, f.height()}).width;
        if (want > f.width() && !detail->text().empty()) {
            // In a row 320 wide the unturned chevron starts at 303, so the detail may reach 300.
            // If it wants 150 and the title ends at 90, it runs from 150 to 300; a longer one
            // stops at 93, 3 after the title.
            double right = std::max(f.maxX(), indicator->frame().minX() - 3);
            double left = std::max(textLabel()->frame().maxX() + 3, right - want);
            f = {left, f.y(), right - left, f.height()};
        }
        detail->setFrame(f);
    }
    // Last, because the badge follows the title's final place, after the shift above.
    placeBadge();
}
