#include "insurance/KXCITableViewConfirmDetailCell.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Label.h"

KXCITableViewConfirmDetailCell::KXCITableViewConfirmDetailCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setNumberOfLines(0);
    detailTextLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setTextAlignment(gfx::TextAlignment::Right);
    // What the member typed is shown whole, over as many lines as it takes.
    detailTextLabel()->setNumberOfLines(0);
    detailTextLabel()->setLineBreakMode(gfx::LineBreakMode::CharWrap);
}

namespace {
constexpr double kMargin = 8, kCaptionMost = 200, kPadding = 10;

double captionWidth(const ui::Label& caption, double height) {
    return std::min(kCaptionMost, caption.sizeThatFits({kCaptionMost, height}).width);
}
}  // namespace

double KXCITableViewConfirmDetailCell::heightFor(const std::string& caption, const std::string& value, double width,
                                                 double least) {
    if (value.empty()) return least;
    auto probe = create();
    probe->show(caption, value);
    const double room = width - 3 * kMargin - captionWidth(*probe->textLabel(), least);
    if (room <= 0) return least;
    const double text = probe->detailTextLabel()->sizeThatFits({room, 0}).height;
    return std::max(least, std::ceil(text) + 2 * kPadding);
}

void KXCITableViewConfirmDetailCell::show(const std::string& caption, const std::string& value) {
    textLabel()->setText(caption);
    detailTextLabel()->setText(value);
    setNeedsLayout();
}

void KXCITableViewConfirmDetailCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    double w = bounds().width(), h = bounds().height();
    // The caption takes what it needs (at most 200 pt); the value has the rest of the row, so a long
    // frame number or model name is shown whole.
    double caption = captionWidth(*textLabel(), h);
    textLabel()->setFrame({kMargin, 0, caption, h});
    double x = kMargin + caption + kMargin;
    detailTextLabel()->setFrame({x, 0, w - kMargin > x ? w - kMargin - x : 0, h});
}
