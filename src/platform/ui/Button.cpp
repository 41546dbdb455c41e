/*
 * Builds a button from a background image, an image and a title label whose contents depend on the
 * control state. Setters store values per state in maps, and refresh looks up the values for the
 * current state and pushes them into the three subviews. Whatever changes the state or a stored
 * value must therefore end in refresh. Measuring and layout read what refresh left in the label,
 * together with the current images.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

Button::Button(const gfx::Rect& frame) : Control(frame) {
    background_ = ImageView::create();
    imageView_ = ImageView::create();
    imageView_->setContentMode(ContentMode::Center);
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::system(15));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    titleLabel_->setLineBreakMode(gfx::LineBreakMode::TruncateMiddle);
    // The order of adding is the drawing order: the background lies behind the image and the
    // title.
    addSubview(background_);
    addSubview(imageView_);
    addSubview(titleLabel_);
    refresh();
}

std::shared_ptr<Button> Button::createWithType(ButtonType type) {
    auto b = create();
    b->type_ = type;
    // The constructor has already refreshed with the default type; the type decides the fallback
    // title colour, so it is done again.
    b->refresh();
    return b;
}

// Finds the value for a state, falling back to simpler states when none was set for the exact one.
// For Highlighted and Selected together it tries the pair, then Selected, then Highlighted, then
// Normal. The result is empty when none of these has a value.
template <class V>
std::optional<V> Button::lookup(const std::map<ControlState, V>& m, ControlState s) {
    if (auto it = m.find(s); it != m.end()) return it->second;
    using namespace ControlStateBit;
    for (ControlState fallback : {s & ~Highlighted, s & Highlighted, s & Selected, Normal}) {
        if (auto it = m.find(fallback); it != m.end()) return it->second;
    }
    return std::nullopt;
}

void Button::setTitleForState(const std::optional<std::string>& title, ControlState s) {
    if (title)
        titles_[s] = *title;
    else
        titles_.erase(s);
    refresh();
}

std::optional<std::string> Button::titleForState(ControlState s) const {
    // An attributed title wins over a plain one, even when it is found only by fallback and the
    // plain one was set for this very state.
    if (auto rich = lookup(attributedTitles_, s)) return rich->text;
    return lookup(titles_, s);
}

void Button::setAttributedTitleForState(const std::optional<gfx::AttributedString>& title, ControlState s) {
    if (title)
        attributedTitles_[s] = *title;
    else
        attributedTitles_.erase(s);
    refresh();
}

std::optional<gfx::AttributedString> Button::attributedTitleForState(ControlState s) const {
    return lookup(attributedTitles_, s);
}

void Button::setTitleColorForState(const std::optional<gfx::Color>& color, ControlState s) {
    if (color)
        titleColors_[s] = *color;
    else
        titleColors_.erase(s);
    refresh();
}

std::optional<gfx::Color> Button::titleColorForState(ControlState s) const { return lookup(titleColors_, s); }

void Button::setImageForState(const gfx::Image& image, ControlState s) {
    // An empty image removes the entry, so the state falls back to another one's image again.
    if (image)
        images_[s] = image;
    else
        images_.erase(s);
    refresh();
}

gfx::Image Button::imageForState(ControlState s) const { return lookup(images_, s).value_or(gfx::Image()); }

void Button::setBackgroundImageForState(const gfx::Image& image, ControlState s) {
    if (image)
        backgrounds_[s] = image;
    else
        backgrounds_.erase(s);
    refresh();
}

gfx::Image Button::backgroundImageForState(ControlState s) const {
    return lookup(backgrounds_, s).value_or(gfx::Image());
}

// A colour set for the state or reached by fallback comes first. Otherwise a System button uses
// its tint, or gray when disabled, faded to alpha 0.2 while highlighted; other types use white.
gfx::Color Button::currentTitleColor() const {
    if (auto c = titleColorForState(state())) return *c;
    if (type_ == ButtonType::System) {
        gfx::Color tint = isEnabled() ? effectiveTintColor() : gfx::Color::gray();
        return isHighlighted() ? tint.withAlpha(0.2) : tint;
    }
    return gfx::Color::white();
}

void Button::setFont(const gfx::Font& font) {
    titleLabel_->setFont(font);
    // refresh copies the label's font into the attributed title, so that text has to be set again
    // to pick up the new font. Plain text needs only the new layout.
    if (!attributedTitles_.empty()) refresh();
    setNeedsLayout();
}

void Button::refresh() {
    titleLabel_->setTextColor(currentTitleColor());
    if (auto rich = attributedTitleForState(state())) {
        // The label's font and the state's colour are the defaults of the runs that set none.
        rich->font = titleLabel_->font();
        rich->color = currentTitleColor();
        titleLabel_->setAttributedText(std::move(rich));
    } else {
        titleLabel_->setText(currentTitle());
    }
    gfx::Image img = currentImage();
    imageView_->setImage(img);
    bool dim = (isHighlighted() && adjustsImageWhenHighlighted && !lookup(images_, state()).has_value()) ||
               (!isEnabled() && adjustsImageWhenDisabled);
    // The alpha is written at each refresh, so an image dimmed while the button was disabled
    // returns to full strength once it is enabled.
    imageView_->setAlpha(dim && img ? 0.5 : 1);
    background_->setImage(currentBackgroundImage());
    setNeedsLayout();
}

void Button::setHighlighted(bool h) {
    // The base call comes first because refresh reads the state it stores.
    Control::setHighlighted(h);
    refresh();
}

void Button::setEnabled(bool e) {
    Control::setEnabled(e);
    refresh();
}

void Button::setSelected(bool s) {
    Control::setSelected(s);
    refresh();
}

// Ignores the offered size and gives the natural one. An image of 20 by 20 beside a title of 50 by
// 18, with content insets of 10 at the sides and 5 above and below, gives 90 by 30. A background
// image acts as a minimum in both directions.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    gfx::Size img = currentImage() ? currentImage().size() : gfx::Size{};
    gfx::Size title = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->sizeThatFits({0, 0});
    double w = img.width + title.width + contentEdgeInsets.left + contentEdgeInsets.right;
    double h = std::max(img.height, title.height) + contentEdgeInsets.top + contentEdgeInsets.bottom;
    if (gfx::Image bg = currentBackgroundImage()) {
        w = std::max(w, bg.size().width);
        h = std::max(h, bg.size().height);
    }
    if (type_ == ButtonType::System) h = std::max(h, 30.0);
    return {w, h};
}

void Button::layoutSubviews() {
    Control::layoutSubviews();
    gfx::Rect b = bounds();
    background_->setFrame(b);
    gfx::Rect content = b.inset(contentEdgeInsets);
    gfx::Size img = currentImage() ? currentImage().size() : gfx::Size{};
    gfx::Size title = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->sizeThatFits({0, 0});
    // The image keeps its full width and the title gets what is left, never below zero. In a
    // content width of 100, an image 20 wide cuts a title of 120 to 80.
    title.width = std::min(title.width, std::max(0.0, content.width() - img.width));
    title.height = std::min(title.height, content.height());
    double total = img.width + title.width;
    double x = content.x();
    switch (contentHorizontalAlignment) {
        case ContentHorizontalAlignment::Center:
        case ContentHorizontalAlignment::Fill:
            // Image and title are centred as one block: widths of 20 and 40 in a content width of
            // 100 start the image 20 in and the title 40 in.
            x = content.x() + (content.width() - total) / 2;
            break;
        case ContentHorizontalAlignment::Left:
            break;
        case ContentHorizontalAlignment::Right:
            x = content.maxX() - total;
            break;
    }
    auto yFor = [&](double h) {
        switch (contentVerticalAlignment) {
            case ContentVerticalAlignment::Top:
                return content.y();
            case ContentVerticalAlignment::Bottom:
                return content.maxY() - h;
            default:
                // Each part is centred by its own height, so an image and a title of different
                // heights share a middle line.
                return content.y() + (content.height() - h) / 2;
        }
    };
    gfx::Rect imgRect{x, yFor(img.height), img.width, img.height};
    gfx::Rect titleRect{x + img.width, yFor(title.height), title.width, title.height};
    // These insets move a part without resizing it, and opposite sides cancel out: left 10 and
    // right 4 shift it 6 to the right. They are not counted in sizeThatFits.
    auto shift = [](const gfx::Rect& r, const gfx::EdgeInsets& e) {
        return gfx::Rect{r.x() + e.left - e.right, r.y() + e.top - e.bottom, r.width(), r.height()};
    };
    imageView_->setFrame(shift(imgRect, imageEdgeInsets));
    titleLabel_->setFrame(shift(titleRect, titleEdgeInsets));
}

}  // namespace ui
