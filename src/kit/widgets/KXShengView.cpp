#include "kit/widgets/KXShengView.h"

#include <algorithm>

#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXShengView> KXShengView::createWithDirectionHeight(int32_t direction, double height) {
    return std::make_shared<KXShengView>(direction, height);
}

KXShengView::KXShengView(int32_t dir, double h) : ui::View(gfx::Rect{0, 0, 0, h}), direction(dir), height(h) {
    gfx::Image picture = gfx::imageNamed(dir == 1 ? "icon_sheng2" : "sheng_sheng");
    gfx::Size s = picture.size();
    if (s.height > 0) picture = picture.scaledTo({h * s.width / s.height, h});
    if (dir == 1)
        left = h * 19 / 24, right = h * 29 / 72;
    else
        left = h * 54 / 41, right = h * 1 / 41;
    picture = picture.resizable({0, left, 0, right});
    shengView = ui::ImageView::create(bounds());
    shengView->setImage(picture);
    shengLab = ui::Label::create(bounds());
    shengLab->setBackgroundColor(gfx::Color::clear());
    shengLab->setTextColor(gfx::Color::rgb255(1, 123, 225));
    shengLab->setFont(gfx::Font::boldSystem(h * 0.6));
    addSubview(shengView);
    addSubview(shengLab);
}

void KXShengView::setPointMaxWidth(gfx::Point point, double max) {
    maxWidth = max;
    anchor_ = point;
    anchored_ = true;
    place();
}

void KXShengView::setSheng(const std::string& text) {
    if (text == sheng && !shengLab->text().empty()) return;
    sheng = text;
    shengLab->setText(text);
    // Nothing saved, nothing to show.
    setHidden(text.empty() || text == "0");
    place();
}

void KXShengView::place() {
    // A little room after the amount, so it never touches the badge's end.
    const double pad = height * 0.3;
    const double t =
        std::max(0.0, std::min(gfx::TextLayout(sheng, shengLab->font()).size().width, maxWidth - left - right - pad));
    const double w = left + t + pad + right;
    // The view covers the whole badge, its anchored end where the owner put it.
    if (anchored_) setFrame({direction == 1 ? anchor_.x : anchor_.x - w, anchor_.y, w, height});
    shengView->setFrame({0, 0, w, height});
    shengLab->setFrame({left, 0, t, height});
}
