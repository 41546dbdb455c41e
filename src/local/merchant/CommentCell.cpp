/*
 * Draws one merchant comment in a reusable table row and reports photo taps and praise to its
 * owner. The constructor makes the subviews, a bind method copies the record into them, and
 * layoutSubviews places them by plain frame arithmetic from the cell's size. cellHeight repeats
 * that arithmetic before the row has a size, so a change to a margin, the photo grid or the text
 * width belongs in both. Both read contentString and tmpPhotoArray, so binding has to come before
 * measuring.
 */
#include "local/merchant/CommentCell.h"

#include "core/views/ColorHex.h"
#include "kit/MainScreen.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/HexColor.h"
#include "platform/foundation/Text.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StarRatingView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr double kPortrait = 60;
const gfx::Font& contentFont() {
    static const gfx::Font f = gfx::Font::system(15);
    return f;
}
std::string thumbnailOf(const std::string& url) { return url + "?imageView2/1/w/200/h/200"; }
}  // namespace

CommentCell::CommentCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseCell(style, std::move(reuseIdentifier)) {
    auto content = contentView();
    content->setBackgroundColor(gfx::Color::white());
    headImage = ui::ImageView::create();
    headImage->setCornerRadius(kPortrait / 2);
    headImage->setClipsToBounds(true);
    content->addSubview(headImage);
    starView = ui::StarRatingView::create(gfx::Rect{}, gfx::imageNamed("star_n"), gfx::imageNamed("star_h"), 5, 4);
    starView->allowsFraction = true;
    starView->inputEnabled = false;
    starView->setBackgroundColor(gfx::Color::clear());
    content->addSubview(starView);
    lineView = ui::View::create();
    lineView->setBackgroundColor(colorFromHexText("0xe5e5e5"));
    content->addSubview(lineView);
    nameLabel = ui::Label::create();
    nameLabel->setFont(gfx::Font::system(15));
    content->addSubview(nameLabel);
    timeLabel = ui::Label::create();
    timeLabel->setFont(gfx::Font::system(13));
    content->addSubview(timeLabel);
    contentLabel = ui::Label::create();
    contentLabel->setFont(contentFont());
    contentLabel->setNumberOfLines(0);
    content->addSubview(contentLabel);
    praiseBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    praiseBtn->setImageForState(gfx::imageNamed("praise"), ui::ControlStateBit::Normal);
    praiseBtn->setImageForState(gfx::imageNamed("p_h"), ui::ControlStateBit::Selected);
    praiseBtn->setBackgroundImageForState(gfx::imageNamed("frame"), ui::ControlStateBit::Normal);
    praiseBtn->titleLabel()->setFont(gfx::Font::system(11));
    praiseBtn->titleEdgeInsets = gfx::EdgeInsets{0, 5, 0, 0};
    praiseBtn->testId = "comment.praise";
    content->addSubview(praiseBtn);
    makeConstraints();
}

std::shared_ptr<CommentCell> CommentCell::create(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    // Wiring waits until make_shared has returned: while the constructor runs no shared_ptr owns
    // the cell yet, so self<CommentCell>() would have nothing to share.
    auto cell = std::make_shared<CommentCell>(style, std::move(reuseIdentifier));
    cell->wire();
    return cell;
}

void CommentCell::wire() {
    praiseBtn->addTarget(self<CommentCell>(), &CommentCell::PraiseClick, ui::ControlEvent::TouchUpInside);
}

double CommentCell::photoSide() { return adaptiveFontSize({65, 80, 95}); }

std::string CommentCell::maskedName(const std::string& name) {
    const size_t n = fnd::u16len(name);
    // Lengths are counted in UTF-16 units. Returning here also keeps n - 4 from wrapping round, as
    // n is unsigned. "abcdef" has 6 units, so 2 are kept and the result is "ab****".
    if (n <= 4) return "****";
    return fnd::u16substr(name, 0, n - 4) + "****";
}

void CommentCell::makeConstraints() { setNeedsLayout(); }

void CommentCell::layoutSubviews() {
    BaseCell::layoutSubviews();
    const double w = contentView()->bounds().width();
    const double h = contentView()->bounds().height();
    headImage->setFrame({15, 15, kPortrait, kPortrait});
    const double mid = 15 + kPortrait / 2;
    auto timeSize = gfx::measureText(timeLabel->text(), timeLabel->font());
    // The date is framed before the name because the name gets the width left over. Both are
    // centred on y = 35: mid is 45, the name runs from 25 to 45, and the date is placed around mid
    // - 10.
    timeLabel->setFrame({w - 5 - timeSize.width, mid - 20 + 10 - timeSize.height / 2, timeSize.width, timeSize.height});
    const double nameX = 15 + kPortrait + 10;
    nameLabel->setFrame({nameX, mid - 20, std::max(0.0, timeLabel->frame().x() - 5 - nameX), 20});
    starView->setFrame({15 + kPortrait, mid + 5, 120, 20});
    const double screenW = MainScreen::bounds().width();
    lineView->setFrame({15, 15 + kPortrait + 15, screenW - 15, 0.5});
    // nameX is 85, so the text is w - 100 wide, the same margin cellHeight takes off. If the two
    // differ, the text wraps differently from the height reserved for it.
    const double textW = w - 15 - nameX;
    const double textTop = lineView->frame().maxY() + 15;
    double textH = contentString.empty() ? 0 : gfx::measureText(contentString, contentFont(), textW).height;
    if (contentLabel->text().empty()) textH = 0;
    contentLabel->setFrame({nameX, textTop, textW, textH});
    praiseBtn->setFrame({w - 25 - 52, h - 10 - 18, 52, 18});
    if (imageBgView) {
        const double v = photoSide();
        const size_t n = tmpPhotoArray.size();
        // Three photos fill a row and a fourth opens the second. With v = 65, index 4 goes to
        // column 1, row 1, at x = 75 and y = 75.
        imageBgView->setFrame({nameX, contentLabel->frame().maxY() + 10, textW, n > 3 ? 2 * (v + 10) : v + 10});
        for (size_t i = 0; i < imagevs.size(); ++i)
            if (imagevs[i])
                imagevs[i]->setFrame(
                    {static_cast<double>(i % 3) * (v + 10), static_cast<double>(i / 3) * (v + 10), v, v});
    }
}

void CommentCell::showParts(bool shown) {
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{starView, timeLabel, nameLabel, contentLabel,
                                                                          headImage, lineView})
        v->setHidden(!shown);
}

void CommentCell::bindDataWithCommentView(const std::shared_ptr<CommentInfo>& comment) {
    if (!comment) return;
    praiseBtn->setHidden(false);
    bindComment(comment, true);
}

void CommentCell::bindData(const std::shared_ptr<BusinessdetailInfo>& merchant) {
    praiseBtn->setHidden(true);
    if (!merchant) return;
    if (merchant->Comment) bindComment(merchant->Comment, false);
}

void CommentCell::bindDataWithNoCommnet() {
    showParts(false);
    praiseBtn->setHidden(true);
}

void CommentCell::bindComment(const std::shared_ptr<CommentInfo>& r, bool withPraise) {
    showParts(true);
    praiseBtn->setTitleForState(std::string(), ui::ControlStateBit::Normal);
    tmpCommentInfo = r;
    tmpPhotoArray = r->pics;
    starView->setRating(r->stars);
    timeLabel->setText(r->createdon.value_or(""));
    contentLabel->setText(r->content.value_or(""));
    // The placeholder is for measuring: cellHeight reserves room for it when a comment has no
    // text, though contentLabel stays empty and layoutSubviews gives it no height.
    contentString = r->content ? *r->content : "临时";
    ui::ImageLoader::shared().setImage(headImage, r->head_pic.value_or(""), gfx::imageNamed("loading"));
    // A reused row never keeps the author of the comment it showed before.
    const std::string name = r->user_name.value_or("");
    nameLabel->setText(name.empty() ? std::string() : maskedName(name));
    if (withPraise) {
        // is_favorite 1 means the comment can still be praised, so the button is unselected and
        // dark grey. Any other value selects it, and PraiseClick refuses a selected button.
        const bool open = r->is_favorite == 1;
        praiseBtn->setSelected(!open);
        praiseBtn->setTitleColorForState(colorWithHexColorAlpha(open ? "434343" : "b80000", 1),
                                         ui::ControlStateBit::Normal);
        praiseBtn->setTitleForState(r->likes != 0 ? std::to_string(r->likes) : std::string("有用"),
                                    ui::ControlStateBit::Normal);
    }
    loadImage();
    setNeedsLayout();
}

void CommentCell::loadImage() {
    const size_t n = tmpPhotoArray.size();
    if (n == 0) {
        if (imageBgView) imageBgView->removeFromSuperview();
        imageBgView.reset();
        // Container and slots go together. A slot left over would count as already built in the
        // next bind and would not be added to the new container.
        imagevs = {};
        return;
    }
    if (!imageBgView) {
        imageBgView = ui::View::create();
        imageBgView->userInteractionEnabled = true;
        contentView()->addSubview(imageBgView);
    }
    // Slots are kept between binds, so those beyond the new record's photo count have to be hidden
    // first: going from 5 photos to 2 leaves slots 2 to 4 hidden.
    for (auto& iv : imagevs)
        if (iv) iv->setHidden(true);
    for (size_t i = 0; i < n && i < imagevs.size(); ++i) {
        auto& iv = imagevs[i];
        if (!iv) {
            iv = ui::ImageView::create();
            iv->contentMode = ui::ContentMode::ScaleAspectFill;
            iv->setClipsToBounds(true);
            iv->tag = static_cast<int>(i);
            iv->userInteractionEnabled = true;
            auto tap = ui::TapGestureRecognizer::create();
            // The cell owns the image view and the image view its recognizer, so a strong pointer
            // in the handler would keep the cell alive for good. The slot number does not change,
            // so it can be captured once and still matches the photo's position after a rebind.
            std::weak_ptr<CommentCell> weak = self<CommentCell>();
            const auto tag = static_cast<int64_t>(i);
            tap->addTarget(weak, [weak, tag](ui::GestureRecognizer&) {
                if (auto me = weak.lock()) me->imagedidTap(tag);
            });
            iv->addGestureRecognizer(tap);
            iv->testId = "comment.photo." + std::to_string(i);
            imageBgView->addSubview(iv);
        }
        iv->setHidden(false);
        const auto& photo = tmpPhotoArray[i];
        ui::ImageLoader::shared().setImage(iv, thumbnailOf(photo ? photo->Url.value_or("") : ""),
                                           gfx::imageNamed("loading"));
    }
    setNeedsLayout();
}

void CommentCell::imagedidTap(int64_t tag) {
    if (auto d = delegate.lock()) d->commentImageClick(tmpCommentInfo, tag);
}

void CommentCell::PraiseClick(ui::Button& button) {
    if (button.isSelected()) {
        ui::Hud::showToast("不能重复点赞");
        return;
    }
    // Selected at once, before the answer arrives, so a second tap ends in the toast above and
    // sends nothing. The final look comes from the next bind, which reads is_favorite.
    button.setSelected(true);
    const int64_t likes = tmpCommentInfo ? tmpCommentInfo->likes : 0;
    button.setTitleForState(std::to_string(likes), ui::ControlStateBit::Normal);
    button.setTitleColorForState(colorWithHexColorAlpha("b80000", 1), ui::ControlStateBit::Normal);
    if (praisedBlock) praisedBlock(tmpCommentInfo, praiseBtn);
}

double CommentCell::cellHeight() const {
    // Screen width stands in for the cell's width, as the row may have no size yet. The fixed
    // parts add up to 145: with no photos the row is t + 160, with three 65-point photos t + 220,
    // and with four t + 295.
    const double w = MainScreen::bounds().width();
    const double t = gfx::measureText(contentString, contentFont(), w - 100).height;
    const double v = photoSide();
    const size_t n = tmpPhotoArray.size();
    const double p = n == 0 ? 15 : n <= 3 ? v + 10 : 2 * (v + 10);
    return t + 15 + 15 + 60 + 15 + 40 + p;
}
