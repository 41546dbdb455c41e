/*
 * Builds the row that shows a claim's explanation with its thumbnails in a line below. The
 * constructor makes the fixed labels, while setDescriptionData rebuilds the buttons for whichever
 * claim the cell gets. A tap goes from a button's tag through imgClick to the didClickImage block
 * as a zero-based picture index. The static height methods give the table the same measures the
 * labels are placed with.
 */
#include "mall/guarantee/KXMallGuijiupeiDescriptionCell.h"

#include <algorithm>
#include <cmath>

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

KXMallGuijiupeiDescriptionCell::KXMallGuijiupeiDescriptionCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const double w = MainScreen::bounds().width();
    titleLab = ui::Label::create(gfx::Rect{20, 10, 50, 30});
    titleLab->setFont(gfx::Font::system(14));
    titleLab->setText("描述");
    contentView()->addSubview(titleLab);
    descLab = ui::Label::create(gfx::Rect{20, 40, w - 40, explanationHeight()});
    descLab->setFont(gfx::Font::system(14));
    descLab->setNumberOfLines(0);
    contentView()->addSubview(descLab);
}

void KXMallGuijiupeiDescriptionCell::setDescriptionData(const std::shared_ptr<KXIndemnityinfo>& info) {
    descriptionData = info;
    // A reused cell still holds the previous claim's buttons. They leave the view and the list
    // together, or old thumbnails would stay beneath the new ones.
    for (auto& b : imgButtons) b->removeFromSuperview();
    imgButtons.clear();
    if (!info) return;
    if (info->desc) descLab->setText(*info->desc);
    // Past its four lines an explanation ends in "…", as the row is laid out.
    descLab->truncatesOnPurpose =
        descLab->textLayout(descLab->bounds().width()).size().height > std::ceil(4 * descLab->font().lineHeight());
    const double f = MainScreen::factor();
    for (size_t i = 0; i < info->imgs.size(); ++i) {
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        // The step of 92 less the width of 72 leaves a gap of 20, all scaled by the factor: at
        // factor 1 the squares start at x 20, 112 and 204.
        button->setFrame({20 + static_cast<double>(i) * f * 92, descLab->frame().maxY(), f * 72, f * 72});
        // A photo of any size shows within its square, never over the rows around it.
        button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        button->setClipsToBounds(true);
        ui::ImageLoader::shared().setButtonImage(button, info->imgs[i], gfx::imageNamed("loading"));
        // Equal addresses open the first of them.
        auto first = std::find(info->imgs.begin(), info->imgs.end(), info->imgs[i]);
        // Tags count from one and imgClick takes the one off again. Pictures a, b, a get the tags
        // 1, 2, 1 and so report 0, 1, 0.
        button->tag = static_cast<int>(first - info->imgs.begin()) + 1;
        // The cell owns the button and the button its action, so a strong reference to the cell
        // here would keep both alive forever.
        button->addTarget(
            weakSelf<KXMallGuijiupeiDescriptionCell>(),
            [weak = weakSelf<KXMallGuijiupeiDescriptionCell>()](ui::Control& c) {
                if (auto self = weak.lock()) self->imgClick(static_cast<ui::Button&>(c));
            },
            ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(button);
        imgButtons.push_back(button);
    }
}

double KXMallGuijiupeiDescriptionCell::explanationHeight() {
    // The row's 75 points are sized for four lines of the explanation in a smaller font than ours.
    return std::max(75.0, std::ceil(4 * gfx::Font::system(14).lineHeight()));
}

double KXMallGuijiupeiDescriptionCell::rowHeight() {
    // Label top, explanation, thumbnail and 2 spare points: at factor 1 with a 75 point
    // explanation that is 189, so 210 holds; at factor 1.3 it is 210.6 and the sum takes over.
    return std::max(210.0, 40 + explanationHeight() + MainScreen::factor() * 72 + 2);
}

void KXMallGuijiupeiDescriptionCell::imgClick(const ui::Button& button) {
    if (didClickImage) didClickImage(static_cast<size_t>(button.tag - 1));
}
