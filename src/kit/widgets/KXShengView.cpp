#include "kit/widgets/KXShengView.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<KXShengView> KXShengView::createWithDirectionHeight(int32_t direction, double height) {
    return std::make_shared<KXShengView>(direction, height);
}

namespace {

// The badge's picture scaled to a height, drawn once for every badge of that kind and height (each
// row of a list has one).
gfx::Image shengPicture(int32_t dir, double h, double left, double right) {
    static std::map<std::pair<int32_t, double>, gfx::Image> drawn;
    auto& picture = drawn[{dir == 1 ? 1 : 0, h}];
    if (picture.isNull()) {
        gfx::Image named = gfx::imageNamed(dir == 1 ? "icon_sheng2" : "sheng_sheng");
        gfx::Size s = named.size();
        if (s.height > 0) named = named.scaledTo({h * s.width / s.height, h});
        picture = named.resizable({0, left, 0, right});
    }
    return picture;
}

// The amount's width in the badge's font: the same few amounts come back row after row (a bounded
// memo that starts over when full).
double shengTextWidth(const std::string& text, const gfx::Font& font) {
    static std::unordered_map<std::string, double> measured;
    std::string key = font.family;
    key += '\0';
    key.append(reinterpret_cast<const char*>(&font.size), sizeof font.size);
    key += static_cast<char>(static_cast<int>(font.weight) / 100);
    key += font.italic ? 'i' : 'r';
    key += text;
    if (auto it = measured.find(key); it != measured.end()) return it->second;
    if (measured.size() >= 1024) measured.clear();
    return measured.emplace(std::move(key), gfx::TextLayout(text, font).size().width).first->second;
}

}  // namespace

KXShengView::KXShengView(int32_t dir, double h) : ui::View(gfx::Rect{0, 0, 0, h}), direction(dir), height(h) {
    if (dir == 1)
        left = h * 19 / 24, right = h * 29 / 72;
    else
        left = h * 54 / 41, right = h * 1 / 41;
    shengView = ui::ImageView::create(bounds());
    shengView->setImage(shengPicture(dir, h, left, right));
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
    const double t = std::max(0.0, std::min(shengTextWidth(sheng, shengLab->font()), maxWidth - left - right - pad));
    const double w = left + t + pad + right;
    // The view covers the whole badge, its anchored end where the owner put it.
    if (anchored_) setFrame({direction == 1 ? anchor_.x : anchor_.x - w, anchor_.y, w, height});
    shengView->setFrame({0, 0, w, height});
    shengLab->setFrame({left, 0, t, height});
}
