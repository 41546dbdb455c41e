/*
 * Describes a control that keeps its title, styled title, title colour, image and background image
 * in separate maps keyed by control state. Setters and getters name a state explicitly, while the
 * current getters pass in the control's present state, so their answer changes with the state and
 * nothing has to be copied when it does. Three child views, a background, an image view and a
 * label, are held alongside the maps.
 */
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

namespace ui {

// Forward declarations suffice because only shared pointers to these types are held here; code
// that calls into the label or image view must include their headers.
class Label;
class ImageView;

enum class ButtonType { Custom, System };

// A control with a title, an image and a background image per state;
// states without their own value fall back to the normal state's.
class Button : public Control {
    FND_CREATE(Button)
public:
    explicit Button(const gfx::Rect& frame = {});
    static std::shared_ptr<Button> createWithType(ButtonType type);

    ButtonType buttonType() const { return type_; }

    void setTitleForState(const std::optional<std::string>& title, ControlState state);
    std::optional<std::string> titleForState(ControlState state) const;
    // A title with runs of its own (colour, underline); it wins over the plain title of its state.
    void setAttributedTitleForState(const std::optional<gfx::AttributedString>& title, ControlState state);
    std::optional<gfx::AttributedString> attributedTitleForState(ControlState state) const;
    void setTitleColorForState(const std::optional<gfx::Color>& color, ControlState state);
    std::optional<gfx::Color> titleColorForState(ControlState state) const;
    void setImageForState(const gfx::Image& image, ControlState state);
    // The result is an image and not an optional, so a state without one has to be told from the
    // image value itself.
    gfx::Image imageForState(ControlState state) const;
    void setBackgroundImageForState(const gfx::Image& image, ControlState state);
    gfx::Image backgroundImageForState(ControlState state) const;

    // An unset title becomes an empty string here; a caller that must tell unset from empty should
    // use titleForState.
    std::string currentTitle() const { return titleForState(state()).value_or(""); }
    gfx::Color currentTitleColor() const;
    gfx::Image currentImage() const { return imageForState(state()); }
    gfx::Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    // Shortcut for the title label's font.
    void setFont(const gfx::Font& font);

    // Plain fields: assigning one runs no code, so the assignment by itself asks for no new
    // layout.
    gfx::EdgeInsets contentEdgeInsets, titleEdgeInsets, imageEdgeInsets;
    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    void setHighlighted(bool h) override;
    void setEnabled(bool e) override;
    void setSelected(bool s) override;

private:
    // Returns a copy, so callers hold no reference into the map and later changes to it cannot
    // invalidate their value.
    template <class V>
    static std::optional<V> lookup(const std::map<ControlState, V>& m, ControlState s);
    void refresh();
    // Has no public setter, so once the button is built just the class's own members, the static
    // createWithType among them, can change it.
    ButtonType type_ = ButtonType::Custom;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, gfx::AttributedString> attributedTitles_;
    std::map<ControlState, gfx::Color> titleColors_;
    std::map<ControlState, gfx::Image> images_, backgrounds_;
    std::shared_ptr<ImageView> background_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
};

}  // namespace ui
