#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"

class KXMallHomeItem;

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace mallhome {

// A separator of the home cells: a picture view in grey (white level 0.9).
std::shared_ptr<ui::ImageView> lineView(const gfx::Rect& frame);
// A plain button whose picture fits inside its bounds keeping proportions.
std::shared_ptr<ui::Button> pictureButton(const gfx::Rect& frame);
// The home's picture placeholder.
gfx::Image loadingImage();
// "¥%0.0f" of the price followed by "+%ld现金券" of the cash coupons, the money
// red and the coupons grey; nothing unless the item has both texts.
std::optional<gfx::AttributedString> priceText(const KXMallHomeItem& item, const gfx::Font& font);
// A stretchable separator picture of the home's table rows ("line_cell_bottom",
// "line_cell_top", or the vertical "Line_InCell").
std::shared_ptr<ui::ImageView> separatorView(const char* name, const gfx::Rect& frame);
// "¥%d+%d现金券" of the whole units of price and coupons; "" without a price.
std::string wholePriceText(const KXMallHomeItem& item);
// The grey title of a home table row, placed at x 6, y 7.
void styleRowTitle(ui::Label& label);
// The part of view's bounds on screen: inside each view that holds it, and not under a view the
// screen keeps in front of it across its width at the bottom (the tab bar over a tab's content). The
// window's own views in front of the screens (alerts, the launch transition) pass and do not count.
gfx::Rect shownPart(const ui::View& view);
// The picture of url into view (the placeholder until it arrives).
void loadPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url, const gfx::Image& placeholder,
                 std::function<void(const gfx::Image&)> arrived = nullptr);

}  // namespace mallhome
