#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Rect.h"

namespace ui {
class BarButtonItem;
class Button;
class Label;
class NavigationBar;
class NavigationItem;
class SearchBar;
}  // namespace ui

// The recurring look of buttons, bar items, bars and labels.
inline constexpr gfx::Color kNavTextGreen = gfx::Color::rgb255(0x3B, 0xBD, 0x79);

// A clear custom button (title 16 pt, minimum scale 0.5) sized title width + 20 by 30.
std::shared_ptr<ui::Button> buttonWithTitleTitleColor(const std::string& title, const gfx::Color& color);
std::shared_ptr<ui::Button> buttonWithTitle_ForNav(const std::string& title);
std::shared_ptr<ui::Button> buttonWithUserStyle();
// Green 17-point title with a light grey pressed background, corner radius 2.
void userNameStyle(ui::Button& button);
// The width becomes the title's width; origin and height stay.
void frameToFitTitle(ui::Button& button);
void setUserTitle(ui::Button& button, const std::string& title);
// Width = the smaller of maxWidth and the title's width in font.
void setUserTitleFontMaxWidth(ui::Button& button, const std::string& title, const gfx::Font& font, double maxWidth);

using BarItemAction = std::function<void(ui::BarButtonItem&)>;
// A plain item with the title; light grey while disabled.
std::shared_ptr<ui::BarButtonItem> itemWithBtnTitleTargetAction(const std::string& title, BarItemAction action);
// A button with the named picture (insets -2 at the top) as the custom view;
// the badge flag has no effect.
std::shared_ptr<ui::BarButtonItem> itemWithIconShowBadgeTargetAction(const std::string& iconName, bool showBadge,
                                                                     BarItemAction action);

// The bar look of the whole process, installed once at start: every single left item of a
// navigation item follows a -20 space and every single right item a -10 space, pulling them toward
// the edges, and every navigation bar draws "nav_btn_bg" stretched under its own picture.
void installBarAppearance();

// A picture of the colour behind the bar, reaching 20 points above it
// (under the status bar); without a colour only the earlier picture goes.
void insertBGColor(ui::SearchBar& bar, const std::optional<gfx::Color>& color);

// Multi-line label heights: the measured height of the text in the width,
// capped by maxHeight when that is above 0 and smaller.
void setLongStringWithFitWidth(ui::Label& label, const std::string& text, double width);
void setLongStringWithFitWidthMaxHeight(ui::Label& label, const std::string& text, double width, double maxHeight);
// The label takes the text's measured size within the width.
void setLongStringWithVariableWidth(ui::Label& label, const std::string& text, double width);
std::shared_ptr<ui::Label> labelWithFontTextColor(const gfx::Font& font, const gfx::Color& color);
