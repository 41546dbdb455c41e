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

// Every screen's single left or right item goes through these: a fixed
// spacer (-20 on the left, -10 on the right) pulls it toward the edge.
void setLeftBarButtonItem(ui::NavigationItem& navItem, std::shared_ptr<ui::BarButtonItem> item);
void setRightBarButtonItem(ui::NavigationItem& navItem, std::shared_ptr<ui::BarButtonItem> item);
// The picture "nav_btn_bg" stretched over the bar.
void drawRectCustomImage(ui::NavigationBar& bar);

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
