/*
 * Two table cells that show an earlier comment, one for its text and time and one for its
 * pictures. The text cell's row height comes from a static method, so it can be worked out before
 * a cell exists, and setComment lays the views out with the same measurement. The picture cell
 * makes its image views once and refills them on each call.
 */
#include "mall/comment/EarlierCommentCell.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

EarlierCommentCell::EarlierCommentCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    box = ui::View::create();
    box->setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    contentView()->addSubview(box);
    textLab = ui::Label::create();
    textLab->setFont(gfx::Font::system(16));
    textLab->setTextColor(gfx::Color::whiteLevel(0.2));
    textLab->setNumberOfLines(0);
    contentView()->addSubview(textLab);
    timeLab = ui::Label::create();
    timeLab->setFont(gfx::Font::system(12));
    timeLab->setTextColor(gfx::Color::gray());
    contentView()->addSubview(timeLab);
}

// The width leaves 20 on both sides and must match the one in setComment, or the row would not fit
// its text. A measured height of 60 gives a row of 93; one of 5 gives 38, raised to 44. Missing
// text is measured as empty.
double EarlierCommentCell::heightFor(const std::optional<std::string>& text) {
    const double w = MainScreen::bounds().width() - 40;
    // Text is capped at 1000, so a row never exceeds 1033.
    double h = std::min(1000.0, gfx::measureText(text.value_or(""), gfx::Font::system(16), w).height);
    return std::max(44.0, h + 33);
}

void EarlierCommentCell::setComment(const std::optional<std::string>& text, const std::optional<std::string>& time) {
    const double w = MainScreen::bounds().width() - 40;
    const double h = std::min(1000.0, gfx::measureText(text.value_or(""), gfx::Font::system(16), w).height);
    const double rowHeight = heightFor(text);
    // Leaves 4 above and below the grey box: a row of 93 holds a box of 85.
    box->setFrame({12, 4, MainScreen::bounds().width() - 24, rowHeight - 8});
    textLab->setFrame({20, 6, w, h});
    textLab->setText(text.value_or(""));
    // The time sits 2 below the text: with h 60 it runs from 68 to 84, inside a box that ends at
    // 89.
    timeLab->setFrame({20, 6 + h + 2, w, 16});
    timeLab->setText(time.value_or(""));
}

EarlierPhotosCell::EarlierPhotosCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    for (size_t i = 0; i < kThumbs; ++i) {
        auto v = ui::ImageView::create(gfx::Rect{15 + static_cast<double>(i) * 62, 8, 54, 54});
        v->setContentMode(ui::ContentMode::ScaleAspectFill);
        v->setClipsToBounds(true);
        contentView()->addSubview(v);
        thumbs.push_back(v);
    }
}

void EarlierPhotosCell::setPhotos(const std::vector<fnd::Value>& pictures) {
    for (size_t i = 0; i < kThumbs; ++i) {
        // Cells are reused, so the earlier load is cancelled and the picture cleared before
        // anything else; otherwise a former row's thumbnail could stay or turn up late.
        ui::ImageLoader::shared().cancel(thumbs[i].get());
        thumbs[i]->setImage({});
        // A missing or malformed entry leaves its slot blank, and later pictures keep their
        // positions.
        if (i >= pictures.size() || !pictures[i].is_object()) continue;
        const fnd::Value* thumb = fnd::child(pictures[i], "thumb");
        if (thumb && thumb->is_string()) ui::ImageLoader::shared().setImage(thumbs[i], thumb->get<std::string>());
    }
}
