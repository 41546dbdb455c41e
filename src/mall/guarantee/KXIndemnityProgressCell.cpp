#include "mall/guarantee/KXIndemnityProgressCell.h"

#include <algorithm>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXIndemnityProgressCell::KXIndemnityProgressCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Subtitle, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setSeparatorLeftInset(40);
    textLabel()->setFont(gfx::Font::system(14));
    textLabel()->setLineBreakMode(gfx::LineBreakMode::CharWrap);
    textLabel()->setNumberOfLines(10);
    detailTextLabel()->setFont(gfx::Font::system(14));
    detailTextLabel()->setTextColor(gfx::Color::whiteLevel(0.5));
    upLine = ui::View::create(gfx::Rect{29, 0, 1, 12});
    downLine = ui::View::create(gfx::Rect{29, 31, 1, 0});
    for (auto& l : {upLine, downLine}) {
        l->setBackgroundColor(gfx::Color::whiteLevel(0.82));
        contentView()->addSubview(l);
    }
    stepIcon = ui::ImageView::create(gfx::Rect{22, 14, 15, 15});
    contentView()->addSubview(stepIcon);
    setIsFrist(false);
}

namespace {
// The step's text as its label wraps it, within the row's measure: 280 points (scaled), but no
// wider than the row leaves right of the text's 44, so a full line never runs past the screen.
gfx::Size measuredContent(const std::string& content) {
    gfx::TextLayout layout(content, gfx::Font::system(14));
    layout.setLineBreakMode(gfx::LineBreakMode::CharWrap);
    layout.setMaxWidth(std::min(MainScreen::factor() * 280, MainScreen::bounds().width() - 44 - 12));
    return layout.size();
}
}  // namespace

double KXIndemnityProgressCell::contentHeight(const std::string& content) {
    return std::min(200.0, measuredContent(content).height);
}

void KXIndemnityProgressCell::setProgress(const std::shared_ptr<KXMallGuijiupeiOrderLogItem>& step) {
    progress = step;
    textLabel()->setText(step ? step->content.value_or("") : "");
    detailTextLabel()->setText(step ? step->createTime.value_or("") : "");
    setNeedsLayout();
}

void KXIndemnityProgressCell::setIsFrist(bool first) {
    isFrist = first;
    upLine->setHidden(first);
    textLabel()->setTextColor(first ? gfx::Color::rgb255(218, 0, 0) : gfx::Color::whiteLevel(0.5));
    stepIcon->setImage(kitImageWithNamedAutoLayout(first ? "g_icon_1" : "g_icon_2"));
}

void KXIndemnityProgressCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    const std::string content = progress ? progress->content.value_or("") : "";
    const double h = contentHeight(content);
    // Measured as the label wraps (by character): a width taken from another wrapping can be narrower
    // than the label's lines and push a last character onto a line the row has no room for.
    const double w = measuredContent(content).width;
    textLabel()->setFrame({44, 11, w + 4, h + 2});
    detailTextLabel()->setFrame({44, h + 20, 220, 20});
    stepIcon->setFrame({22, 14, 15, 15});
    upLine->setFrame({29, 0, 1, 12});
    downLine->setFrame({29, 31, 1, std::max(0.0, bounds().height() - 31)});
}
