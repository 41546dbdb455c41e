/*
 * Builds and restyles buttons, bar items, labels and the backdrop of a search bar. The title and
 * text helpers measure a string with the text sizing functions and write the result into the
 * control's frame, so the font has to be settled before they run. Flat backgrounds are pictures
 * made by imageWithColor and imageWithColorWithFrame. installBarAppearance differs from the rest:
 * it sets defaults on the bar classes instead of changing one control.
 */
#include "core/views/ControlCommon.h"

#include <cfloat>

#include "core/TextSizing.h"
#include "core/views/ImageAddition.h"
#include "core/views/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"

namespace {
// Marks the picture that insertBGColor adds, so that a later call can find it. Another direct
// subview of the bar carrying this tag would be removed with it.
constexpr int kSearchBarBackgroundTag = 999;
}

std::shared_ptr<ui::Button> buttonWithTitleTitleColor(const std::string& title, const gfx::Color& color) {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    b->setBackgroundColor(gfx::Color::clear());
    b->setTitleColorForState(color, ui::ControlStateBit::Normal);
    b->setTitleColorForState(gfx::Color::lightText(), ui::ControlStateBit::Highlighted);
    gfx::Font font = gfx::Font::system(16);
    b->setFont(font);
    // Measured in the font just given to the button, so the two must change together. A title 60
    // points wide gives a button 80 points wide.
    double w = getWidthWithFontConstrainedToSize(title, font, {mainScreenBounds().width(), 30});
    b->setFrame({0, 0, w + 20, 30});
    b->setTitleForState(title, ui::ControlStateBit::Normal);
    return b;
}

std::shared_ptr<ui::Button> buttonWithTitle_ForNav(const std::string& title) {
    return buttonWithTitleTitleColor(title, kNavTextGreen);
}

std::shared_ptr<ui::Button> buttonWithUserStyle() {
    auto b = ui::Button::createWithType(ui::ButtonType::Custom);
    userNameStyle(*b);
    return b;
}

void userNameStyle(ui::Button& button) {
    // Without clipping, the corner radius would not cut the background pictures set below.
    button.setClipsToBounds(true);
    button.setCornerRadius(2);
    button.setFont(gfx::Font::system(17));
    button.setTitleColorForState(kNavTextGreen, ui::ControlStateBit::Normal);
    button.setBackgroundImageForState(imageWithColor(gfx::Color::clear()), ui::ControlStateBit::Normal);
    button.setBackgroundImageForState(imageWithColor(gfx::Color::lightGray()), ui::ControlStateBit::Highlighted);
}

// Measures with the title label's present font and the frame's present height, so call it again
// after changing the font or the title.
void frameToFitTitle(ui::Button& button) {
    auto f = button.frame();
    f.size.width = getWidthWithFontConstrainedToSize(button.currentTitle(), button.titleLabel()->font(),
                                                     {mainScreenBounds().width(), f.height()});
    button.setFrame(f);
}

void setUserTitle(ui::Button& button, const std::string& title) {
    // The title goes in first because frameToFitTitle reads it back from the button.
    button.setTitleForState(title, ui::ControlStateBit::Normal);
    frameToFitTitle(button);
}

// The font serves only to measure and is not set on the button, so the button should already use
// it for the width to match. A title 180 points wide with maxWidth 120 gives 120.
void setUserTitleFontMaxWidth(ui::Button& button, const std::string& title, const gfx::Font& font, double maxWidth) {
    button.setTitleForState(title, ui::ControlStateBit::Normal);
    auto f = button.frame();
    double w =
        std::min(maxWidth, getWidthWithFontConstrainedToSize(title, font, {mainScreenBounds().width(), f.height()}));
    f.size.width = w;
    button.setFrame(f);
    // The label inside gets the same width as the button, so both keep to maxWidth.
    auto lf = button.titleLabel()->frame();
    lf.size.width = w;
    button.titleLabel()->setFrame(lf);
}

std::shared_ptr<ui::BarButtonItem> itemWithBtnTitleTargetAction(const std::string& title, BarItemAction action) {
    auto item = ui::BarButtonItem::createWithTitle(title, std::move(action));
    item->style = ui::BarButtonItemStyle::Plain;
    // The bar greys a disabled item's title.
    return item;
}

std::shared_ptr<ui::BarButtonItem> itemWithIconShowBadgeTargetAction(const std::string& iconName, bool,
                                                                     BarItemAction action) {
    auto picture = gfx::imageNamed(iconName);
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setImageForState(picture, ui::ControlStateBit::Normal);
    button->setImageForState(picture, ui::ControlStateBit::Highlighted);
    button->imageEdgeInsets = {-2, 0, 0, 0};
    button->setFrame({{0, 0}, picture.size()});
    auto item = ui::BarButtonItem::createWithCustomView(button);
    // The action is stored on the item and the button's tap is passed on through trigger(), so the
    // action receives the bar item as its argument, not the button.
    item->setAction(std::move(action));
    // The button's handler must not own the item, which is itself built around the button; a
    // strong capture could keep both alive for good. A tap after the item is gone does nothing.
    std::weak_ptr<ui::BarButtonItem> weak = item;
    button->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto i = weak.lock()) i->trigger();
    });
    return item;
}

void installBarAppearance() {
    // The platform's version is 7 or later here, so the right space is -10 too.
    ui::NavigationItem::setSingleItemSpacers(-20, -10);
    // Handed over as a function, so the picture is looked up when the function is called, not
    // during installation.
    ui::NavigationBar::setDefaultBackgroundImage([] { return gfx::imageNamed("nav_btn_bg").resizable({0, 0, 0, 0}); });
}

void insertBGColor(ui::SearchBar& bar, const std::optional<gfx::Color>& color) {
    // The bar has no inner background container: the picture goes right under its field.
    auto subs = bar.subviews();
    // Runs before the colour is looked at, so repeated calls replace the picture instead of
    // stacking several. The subviews are put in a local first because removal changes the bar's
    // children.
    for (auto& s : subs)
        if (s->tag == kSearchBarBackgroundTag) s->removeFromSuperview();
    if (!color) return;
    auto b = bar.bounds();
    // The rectangle starts at 0,0 because it is filled inside the picture's own canvas; the shift
    // upward belongs to the view's frame. A bar 44 points high gets a picture 64 points high, from
    // -20 to 44.
    auto picture = imageWithColorWithFrame(*color, {0, 0, b.width(), b.height() + 20});
    auto view = ui::ImageView::create(picture);
    view->setFrame({0, -20, b.width(), b.height() + 20});
    view->tag = kSearchBarBackgroundTag;
    // Index 0 places the picture behind the bar's other subviews, so it does not cover the field.
    bar.insertSubviewAt(view, 0);
}

void setLongStringWithFitWidth(ui::Label& label, const std::string& text, double width) {
    // DBL_MAX as the cap leaves the measured height in force.
    setLongStringWithFitWidthMaxHeight(label, text, width, DBL_MAX);
}

void setLongStringWithFitWidthMaxHeight(ui::Label& label, const std::string& text, double width, double maxHeight) {
    label.setNumberOfLines(0);
    double h = getHeightWithFontConstrainedToSize(text, label.font(), {width, DBL_MAX});
    auto f = label.frame();
    // A measured height of 90 with maxHeight 60 gives 60; with maxHeight 0 or below it stays 90.
    // The label's own width is left alone, so it should already equal the width used for
    // measuring.
    f.size.height = maxHeight > 0 && maxHeight < h ? maxHeight : h;
    label.setFrame(f);
    label.setText(text);
}

// Unlike the two functions above, this replaces the label's width as well, so a short text leaves
// a label narrower than the given width.
void setLongStringWithVariableWidth(ui::Label& label, const std::string& text, double width) {
    label.setNumberOfLines(0);
    label.setText(text);
    auto s = getSizeWithFontConstrainedToSize(text, label.font(), {width, DBL_MAX});
    auto f = label.frame();
    f.size = s;
    label.setFrame(f);
}

std::shared_ptr<ui::Label> labelWithFontTextColor(const gfx::Font& font, const gfx::Color& color) {
    auto l = ui::Label::create();
    l->setFont(font);
    l->setTextColor(color);
    return l;
}
