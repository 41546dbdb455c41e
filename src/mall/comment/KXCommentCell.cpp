/*
 * Lays out a product comment by hand and computes the height its row needs. The constructor
 * creates the fixed views; setCommentInfo wires the tap once and hands the comment to
 * setViewWithModel, which places everything top down. calculateHeightForModel repeats those
 * measurements with the same fonts, so a change of spacing in one has to be matched in the other.
 * Thumbnails are rebuilt per comment while the reply slots are reused, and a tap on a thumbnail
 * reaches the delegate as an index into the comment's pictures.
 */
#include "mall/comment/KXCommentCell.h"

#include <algorithm>

#include "core/views/ViewFrame.h"
#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
gfx::Font commentNameFont() { return gfx::Font::system(18); }
gfx::Font commentBodyFont() { return gfx::Font::system(14); }

std::string commentTextOf(const std::optional<std::string>& t) { return t.value_or(""); }

// One line of the font, the width the text takes within maxWidth.
gfx::Size commentOneLine(const std::string& text, const gfx::Font& font, double maxWidth) {
    // The height comes from the font and not from the text, so an empty name still takes a full
    // line.
    gfx::Size s = gfx::measureText(text, font, 0);
    return {std::min(s.width, maxWidth), font.lineHeight()};
}

std::string commentTimeLine(const KXMallGoodCommentInfo& info) {
    return commentTextOf(info.created) + " " + commentTextOf(info.goods_spec_name);
}

// Gives nothing unless the entry is an object with a string under the key; the thumbnail's
// bordered frame then stays without a picture.
std::optional<std::string> commentPicSmallUrl(const fnd::Value& entry) {
    const fnd::Value* url = entry.is_object() ? fnd::child(entry, "picSmallUrl") : nullptr;
    if (url && url->is_string()) return url->get<std::string>();
    return std::nullopt;
}

// Shared by height and layout so that both count the same replies: five give 3, one gives 1. It
// also keeps the index inside the slot arrays.
size_t commentShownReplies(const KXMallGoodCommentInfo& info) {
    return std::min(info.replies.size(), KXCommentCell::kReplySlots);
}
}  // namespace

KXCommentCell::KXCommentCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    nameLab = ui::Label::create();
    nameLab->setFont(commentNameFont());
    nameLab->setTextColor(gfx::Color::black());
    nameLab->setBackgroundColor(std::nullopt);
    nameLab->truncatesOnPurpose = true;  // one line beside the stars: a long nickname ends in "…"
    contentView()->addSubview(nameLab);
    contentLab = ui::Label::create();
    contentLab->setFont(commentBodyFont());
    contentLab->setTextColor(gfx::Color::gray());
    contentLab->setBackgroundColor(std::nullopt);
    contentLab->setNumberOfLines(0);
    contentView()->addSubview(contentLab);
    timeLab = ui::Label::create();
    timeLab->setFont(commentBodyFont());
    timeLab->setTextColor(gfx::Color::gray());
    timeLab->setBackgroundColor(std::nullopt);
    timeLab->truncatesOnPurpose = true;  // one line, the row counts one: a long 规格 text ends in "…"
    contentView()->addSubview(timeLab);
    gfx::Image bubble = gfx::imageNamed("comment_reply_bg").resizable({15, 45, 10, 10});
    // Each bubble is added before its label, so the text is drawn above its background.
    for (size_t i = 0; i < kReplySlots; ++i) {
        replyBgViews[i] = ui::ImageView::create(bubble);
        contentView()->addSubview(replyBgViews[i]);
        replyLabs[i] = ui::Label::create();
        replyLabs[i]->setFont(commentBodyFont());
        replyLabs[i]->setTextColor(gfx::Color::gray());
        replyLabs[i]->setBackgroundColor(std::nullopt);
        replyLabs[i]->setNumberOfLines(0);
        contentView()->addSubview(replyLabs[i]);
    }
    ratingControl =
        ui::StarRatingView::create(gfx::Rect{}, gfx::imageNamed("star_list_n"), gfx::imageNamed("star_list_h"), 5, 5);
    ratingControl->inputEnabled = false;
    ratingControl->allowsFraction = true;
    contentView()->addSubview(ratingControl);
    const double w = MainScreen::bounds().width();
    lineView = ui::ImageView::create(gfx::imageNamed("line_cell_bottom").stretchable(2, 0));
    lineView->setFrame({10, 0, w - 20, 1});
    lineView->autoresizingMask = ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin;
    contentView()->addSubview(lineView);
}

std::string KXCommentCell::replyText(const KXMallGoodCommentInfo& reply) {
    return "[" + commentTextOf(reply.user_name) + "]:\n" + commentTextOf(reply.comment);
}

double KXCommentCell::averageScore(const KXMallGoodCommentInfo& info) {
    // Dividing by 3.0 keeps the fraction: scores of 5, 4 and 4 give 13 / 3.0, about 4.33 stars.
    return static_cast<double>(info.goods_score + info.service_score + info.delivery_score) / 3.0;
}

double KXCommentCell::heightForModel(const KXMallGoodCommentInfo& info) {
    // Built on the first call and then kept. Measuring reads none of the prototype's own state, so
    // one comment cannot affect the height of the next.
    static std::shared_ptr<KXCommentCell> prototype = create("model");
    return prototype->calculateHeightForModel(info);
}

double KXCommentCell::calculateHeightForModel(const KXMallGoodCommentInfo& info) {
    const double w = MainScreen::bounds().width();
    // The 16 is the top margin of 11 plus the gap of 5 between name and text. The name's limit of
    // w - 110 leaves room for its left margin of 15, the 80 points of stars and 15 at the right.
    double height = commentOneLine(commentTextOf(info.user_name), commentNameFont(), w - 110).height + 16 +
                    gfx::measureText(commentTextOf(info.comment), commentBodyFont(), w - 30).height;
    if (info.pics && info.pics->is_array() && !info.pics->empty()) height += 45;
    height += 5;
    // The full width does no harm here although the layout passes w - 30: only the height is read,
    // and it does not depend on the width.
    height += commentOneLine(commentTimeLine(info), commentBodyFont(), w).height + 5;
    // Only the replies the row shows take room.
    for (size_t i = 0; i < commentShownReplies(info); ++i)
        height += gfx::measureText(replyText(*info.replies[i]), commentBodyFont(), w - 44).height + 32;
    // A reply counts 32 points plus its text here, while setViewWithModel moves on by 35. The
    // fixed spacing covers the difference: the last bubble ends 17 points above the row's bottom
    // with one reply and 11 with three, so another slot would cost 3 more.
    return height + 10;
}

void KXCommentCell::setCommentInfo(const std::shared_ptr<KXMallGoodCommentInfo>& info) {
    // Compares pointers, not contents: a comment changed in place is not redrawn. On null the row
    // keeps what it showed before.
    if (!info || info == commentInfo) return;
    commentInfo = info;
    // Done here because no shared_ptr owns the cell yet while its constructor runs. The flag keeps
    // a reused row from adding a second recognizer.
    if (!wired_) {
        wired_ = true;
        imgTap = ui::TapGestureRecognizer::create();
        imgTap->addTarget(weakSelf<KXCommentCell>(), [weak = weakSelf<KXCommentCell>()](ui::GestureRecognizer& g) {
            if (auto self = weak.lock()) self->imgTapAction(g.locationInView(self->contentView().get()));
        });
        contentView()->addGestureRecognizer(imgTap);
    }
    setViewWithModel(*info);
}

void KXCommentCell::setViewWithModel(const KXMallGoodCommentInfo& info) {
    const double w = MainScreen::bounds().width();
    gfx::Size name = commentOneLine(commentTextOf(info.user_name), commentNameFont(), w - 110);
    nameLab->setFrame({15, 11, name.width, name.height});
    nameLab->setText(commentTextOf(info.user_name));
    gfx::Size text = gfx::measureText(commentTextOf(info.comment), commentBodyFont(), w - 30);
    contentLab->setFrame({15, 11 + name.height + 5, text.width, text.height});
    contentLab->setText(commentTextOf(info.comment));

    // A reused row still holds the thumbnails of its earlier comment; left in place, they would
    // also shift the indexes that imgTapAction reports.
    for (auto& v : imgViews) v->removeFromSuperview();
    imgViews.clear();
    double y = 11 + name.height + 5 + text.height + 5;
    if (info.pics && info.pics->is_array() && !info.pics->empty()) {
        size_t i = 0;
        for (const auto& entry : *info.pics) {
            // Frames start every 46 points from x = 20, so the third starts at 112. An entry
            // without a URL gets a frame too, which keeps positions in imgViews equal to positions
            // in info.pics.
            auto frame = ui::View::create(gfx::Rect{20 + 46.0 * static_cast<double>(i), y, 40, 40});
            addBorderBorderColor(*frame, 1, gfx::Color::whiteLevel(0.85));
            auto image = ui::ImageView::create(gfx::Rect{1, 1, 38, 38});
            image->setContentMode(ui::ContentMode::ScaleAspectFill);
            image->setClipsToBounds(true);
            if (auto url = commentPicSmallUrl(entry)) ui::ImageLoader::shared().setImage(image, *url);
            frame->addSubview(image);
            contentView()->addSubview(frame);
            imgViews.push_back(frame);
            ++i;
        }
        y += 45;
    }
    std::string when = commentTimeLine(info);
    gfx::Size time = commentOneLine(when, commentBodyFont(), w - 30);
    timeLab->setFrame({15, y, time.width, time.height});
    timeLab->setText(when);

    // Clears the slots before filling them: a row that showed three replies may now get one, and
    // two old bubbles would stay visible.
    for (size_t i = 0; i < kReplySlots; ++i) {
        replyLabs[i]->setFrame({});
        replyLabs[i]->setText("");
        replyBgViews[i]->setFrame({});
    }
    if (!info.replies.empty()) {
        y += time.height;
        for (size_t i = 0; i < commentShownReplies(info); ++i) {
            std::string t = replyText(*info.replies[i]);
            double h = gfx::measureText(t, commentBodyFont(), w - 44).height;
            // With y = 100 and h = 34 the text spans 120 to 154 and its bubble 103 to 164.
            replyLabs[i]->setFrame({22, y + 20, w - 44, h});
            replyLabs[i]->setText(t);
            replyBgViews[i]->setFrame({12, y + 3, w - 24, h + 27});
            y += h + 35;
        }
    }
    // With replies the stars end 12 points from the right edge, in line with the bubbles; without
    // them the margin is 15, like the name's on the left.
    const double m = info.replies.empty() ? 15 : 12;
    const gfx::Rect n = nameLab->frame();
    ratingControl->setFrame({w - m - 80, n.midY() - 6.5, 80, 13});
    ratingControl->setRating(averageScore(info));
    setNeedsLayout();
}

void KXCommentCell::imgTapAction(const gfx::Point& p) {
    // The point and the frames share the content view's coordinates. Within the thumbnail row, x =
    // 70 falls in the second frame (66 to 106) and reports index 1; a tap in a gap reports
    // nothing.
    for (size_t i = 0; i < imgViews.size(); ++i) {
        if (!imgViews[i]->frame().contains(p)) continue;
        if (auto d = delegate.lock()) d->commentCellWithInfoDidClickImageAtIndex(*this, commentInfo, i);
        return;
    }
}

void KXCommentCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    gfx::Rect f = lineView->frame();
    // Row heights differ, so the line is moved to the row's last point on layout; the y of 0 from
    // the constructor is just a start value.
    lineView->setFrame({f.x(), bounds().height() - 1, f.width(), 1});
}
