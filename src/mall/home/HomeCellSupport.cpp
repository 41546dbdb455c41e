/*
 * Holds the helpers the home cells share: small view builders, two price formats, picture loading
 * and the measure of how much of a view is on screen. They keep no state of their own. The two
 * price texts differ on purpose in their results: priceText rounds and colours and needs both
 * values, while wholePriceText gives a plain string and fills in missing points.
 */
#include "mall/home/HomeCellSupport.h"

#include <algorithm>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "core/Money.h"
#include "kit/KitImages.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace mallhome {

std::shared_ptr<ui::ImageView> lineView(const gfx::Rect& frame) {
    auto v = ui::ImageView::create(frame);
    v->setBackgroundColor(gfx::Color::whiteLevel(0.9));
    return v;
}

std::shared_ptr<ui::Button> pictureButton(const gfx::Rect& frame) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    return b;
}

gfx::Image loadingImage() { return kitImage("loading"); }

std::optional<gfx::AttributedString> priceText(const KXMallHomeItem& item, const gfx::Font& font) {
    if (!fnd::hasLength(item.points) || !fnd::hasLength(item.price)) return std::nullopt;
    // Exact cents, rounded to whole yuan as the format rounds.
    auto money = Money::parse(*item.price).value_or(Money::fromCents(0));
    // A price that does not parse has become zero above, so it reads "¥0" and the coupons still
    // show. "12.60" reads "¥13".
    std::string yuan = fnd::format("¥%lld", static_cast<long long>(money.roundedUnits()));
    std::string coupons = fnd::format("+%lld现金券", static_cast<long long>(fnd::longLongValue(*item.points)));
    gfx::AttributedString text(yuan + coupons, font, gfx::Color::fromHex("888888"));
    gfx::TextAttributes red;
    red.color = gfx::Color::fromHex("d91512");
    // The range is counted in UTF-16 units: "¥13" has 3 of them but 4 bytes in UTF-8, so the
    // string's byte size would colour the plus sign red too.
    text.addAttributes(0, fnd::u16len(yuan), red);
    return text;
}

std::shared_ptr<ui::ImageView> separatorView(const char* name, const gfx::Rect& frame) {
    auto v = ui::ImageView::create(frame);
    v->setImage(kitImage(name).stretchable(0, 2));
    v->userInteractionEnabled = false;
    return v;
}

std::string wholePriceText(const KXMallHomeItem& item) {
    if (!item.price) return "";
    // Missing points count as 0 and still print "+0现金券".
    return fnd::format("¥%d+%d现金券", fnd::intValue(*item.price), fnd::intValue(item.points.value_or("0")));
}

void styleRowTitle(ui::Label& label) {
    label.setFont(gfx::Font::system(14));
    label.setTextColor(gfx::Color::whiteLevel(0.2));
    label.setBackgroundColor(gfx::Color::clear());
}

// Climbs from the view towards the window, keeping the visible rectangle in the current parent's
// coordinates. At each level it is cut by siblings in front and then by the parent's bounds, and
// at the end it is converted back to the view's own coordinates.
gfx::Rect shownPart(const ui::View& view) {
    gfx::Rect part = view.bounds();
    const ui::View* v = &view;
    for (auto parent = v->superview(); parent && !dynamic_cast<const ui::Window*>(parent.get());
         v = parent.get(), parent = parent->superview()) {
        part = v->convertRectTo(part, parent.get());
        const auto& siblings = parent->subviews();
        auto self = std::find_if(siblings.begin(), siblings.end(), [v](const auto& s) { return s.get() == v; });
        // Later siblings are drawn in front, so the search starts just after the view itself.
        for (auto it = self == siblings.end() ? self : self + 1; it != siblings.end(); ++it) {
            const gfx::Rect f = (*it)->frame();
            // A sibling cuts the part when it is shown, fully opaque, at least as wide, starts
            // below the part's top and reaches its bottom. With a part from 0 to 568 and a bar
            // from 519 to 568, the part ends at 519.
            if ((*it)->isHidden() || (*it)->alpha() < 1 || f.minX() > part.minX() || f.maxX() < part.maxX() ||
                f.minY() <= part.minY() || f.minY() >= part.maxY() || f.maxY() < part.maxY())
                continue;
            part = {part.x(), part.y(), part.width(), f.minY() - part.minY()};
        }
        const gfx::Rect inside = parent->bounds();
        const double top = std::max(part.minY(), inside.minY()), bottom = std::min(part.maxY(), inside.maxY());
        const double left = std::max(part.minX(), inside.minX()), right = std::min(part.maxX(), inside.maxX());
        // A view scrolled wholly outside its parent would give a negative width or height; it
        // becomes zero instead.
        part = {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
    }
    // A view without a parent, or placed directly in the window, never enters the loop and returns
    // its bounds as they are.
    return v == &view ? part : view.convertRectFrom(part, v);
}

void loadPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const gfx::Image& placeholder,
                 std::function<void(const gfx::Image&)> arrived) {
    ui::ImageLoader::shared().setImage(view, url, placeholder,
                                       [arrived](const gfx::Image& img, const std::optional<fnd::Error>&) {
                                           // The callback runs for a picture that really came; a
                                           // failed load does not call it.
                                           if (arrived && img) arrived(img);
                                       });
}

}  // namespace mallhome
