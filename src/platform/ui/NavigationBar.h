#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

class NavigationItem;
class Label;
class ImageView;
class Button;

struct TitleTextAttributes {
    std::optional<gfx::Font> font;
    std::optional<gfx::Color> color;
};

// The bar along the top of a navigation controller: the status-bar strip
// plus 44 points showing the top item's title (or title view), its left
// items or a back button, and its right items.
class NavigationBar : public View {
    FND_CREATE(NavigationBar)
public:
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kBarHeight = 44;

    explicit NavigationBar(const gfx::Rect& frame = {});

    std::optional<gfx::Color> barTintColor;
    bool translucent = true;
    TitleTextAttributes titleTextAttributes;
    void setBackgroundImage(const gfx::Image& image);
    const gfx::Image& backgroundImage() const { return backgroundImage_; }
    void setBarTintColor(std::optional<gfx::Color> c);
    void setTitleTextAttributes(const TitleTextAttributes& a);

    // Everything that gives the bar its colours, for a screen that dresses it its own way while it
    // shows and gives it back as it was when it goes.
    struct Look {
        gfx::Image backgroundImage;
        bool ownBackground = false;
        std::optional<gfx::Color> barTintColor;
        TitleTextAttributes titleTextAttributes;
        std::optional<gfx::Color> tintColor;
    };
    Look look() const;
    void setLook(const Look& look);

    // Shows item; a back button leads to backItem when there is one.
    void setItems(const std::shared_ptr<NavigationItem>& item, const std::shared_ptr<NavigationItem>& backItem);
    std::shared_ptr<NavigationItem> topItem() const { return item_; }
    // Runs when the back button is tapped.
    std::function<void()> onBack;

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    // The views made for the items (buttons or custom views), in order.
    const std::vector<std::shared_ptr<View>>& leftViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightViews() const { return rightViews_; }
    std::shared_ptr<Button> backButton() const { return backButton_; }

    // A picture a bar draws stretched over itself until it is given a background picture of its
    // own (an empty one included).
    static void setDefaultBackgroundImage(const gfx::Image& image);
    // The same, the picture made when a bar first draws it (a start whose first screen has no bar
    // never reads it).
    static void setDefaultBackgroundImage(std::function<gfx::Image()> make);
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

    void reload();
    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;

private:
    std::shared_ptr<View> viewForItem(const std::shared_ptr<class BarButtonItem>& item);
    std::shared_ptr<ImageView> background_;
    gfx::Image backgroundImage_;
    bool ownBackground_ = false;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<NavigationItem> item_, backItem_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_, rightViews_;
    std::vector<double> leftGaps_, rightGaps_;
};

}  // namespace ui
