/*
 * Turns a navigation item into the title, buttons and background of a bar. Changes to the shown
 * item, the title attributes or the item pair lead to reload, which throws away the views made for
 * the old content and builds new ones, and layoutSubviews later places them using the gaps that
 * reload recorded beside each view. A picture shared by the whole process is drawn by bars that
 * were not given one of their own. Buttons take the tint the bar has while they are built, so the
 * tint has to be set before a reload.
 */
#include "platform/ui/NavigationBar.h"

#include <algorithm>
#include <utility>

#include "platform/gfx/Context.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"

namespace ui {

namespace {
constexpr double kEdgeMargin = 16;
constexpr double kItemGap = 8;
struct DefaultPicture {
    gfx::Image picture;
    std::function<gfx::Image()> make;
};
DefaultPicture& defaultPicture() {
    static DefaultPicture d;
    return d;
}
// Gives the shared picture, making it first if a maker is waiting. The exchange empties the maker
// before it runs, so each maker is called at most once and later draws use the stored result.
const gfx::Image& defaultImage() {
    auto& d = defaultPicture();
    if (d.make) d.picture = std::exchange(d.make, nullptr)();
    return d.picture;
}
}  // namespace

void NavigationBar::setDefaultBackgroundImage(const gfx::Image& image) { defaultPicture() = {image, nullptr}; }

void NavigationBar::setDefaultBackgroundImage(std::function<gfx::Image()> make) {
    defaultPicture() = {gfx::Image(), std::move(make)};
}

void NavigationBar::draw(gfx::Context& ctx, const gfx::Rect&) {
    // Only for a bar without a background picture of its own: one given an empty picture is
    // see-through, showing what lies under it.
    if (ownBackground_) return;
    if (const gfx::Image& picture = defaultImage()) ctx.drawImage(picture, bounds());
}

NavigationBar::NavigationBar(const gfx::Rect& frame) : View(frame) {
    // Added before the other subviews so that the title and the item views lie above it.
    background_ = ImageView::create();
    background_->setContentMode(ContentMode::ScaleToFill);
    addSubview(background_);
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::boldSystem(17));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(titleLabel_);
    setBackgroundColor(gfx::Color::whiteLevel(0.97));
}

void NavigationBar::setBackgroundImage(const gfx::Image& image) {
    backgroundImage_ = image;
    ownBackground_ = true;
    background_->setImage(image);
    setNeedsDisplay();
}

NavigationBar::Look NavigationBar::look() const {
    return {backgroundImage_, ownBackground_, barTintColor, titleTextAttributes, tintColor};
}

// Writes the picture and its flag directly: setBackgroundImage would always set ownBackground_,
// and a bar that had no picture of its own would then never draw the shared default again.
void NavigationBar::setLook(const Look& look) {
    backgroundImage_ = look.backgroundImage;
    ownBackground_ = look.ownBackground;
    background_->setImage(look.backgroundImage);
    setBarTintColor(look.barTintColor);
    tintColor = look.tintColor;
    // Has to come after the tint is set, because it calls reload and the new buttons copy
    // tintColor at that moment.
    setTitleTextAttributes(look.titleTextAttributes);
    setNeedsDisplay();
}

// Without a colour the bar goes back to the same near-white that the constructor gives it.
void NavigationBar::setBarTintColor(std::optional<gfx::Color> c) {
    barTintColor = c;
    setBackgroundColor(c.value_or(gfx::Color::whiteLevel(0.97)));
}

void NavigationBar::setTitleTextAttributes(const TitleTextAttributes& a) {
    titleTextAttributes = a;
    reload();
}

void NavigationBar::setItems(const std::shared_ptr<NavigationItem>& item, const std::shared_ptr<NavigationItem>& back) {
    // An item that is no longer shown must stop refreshing this bar. When the same item is passed
    // again, its callback is simply set anew below.
    if (item_ && item_ != item) item_->onChange = nullptr;
    item_ = item;
    backItem_ = back;
    if (item_) {
        // The bar owns the item and the item owns this callback, so a strong pointer here would
        // form a cycle and keep both alive.
        std::weak_ptr<NavigationBar> weak = self<NavigationBar>();
        item_->onChange = [weak] {
            if (auto me = weak.lock()) me->reload();
        };
    }
    reload();
}

// Gives the view that stands for an item in the bar. A custom view is returned as it is, with its
// own size and without the tint, font or action set up below.
std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item) {
    if (item->customView) return item->customView;
    auto b = Button::createWithType(ButtonType::System);
    if (item->image) b->setImageForState(item->image, ControlStateBit::Normal);
    if (!item->title.empty()) b->setTitleForState(item->title, ControlStateBit::Normal);
    // Made before it is in the bar: the bar's own tint is handed over, not inherited.
    if (item->tintColor)
        b->tintColor = item->tintColor;
    else if (tintColor)
        b->tintColor = tintColor;
    b->setFont(gfx::Font::system(16));
    b->setEnabled(item->enabled);
    // The button does not keep its item alive; a tap after the item is gone does nothing.
    std::weak_ptr<BarButtonItem> weak = item;
    b->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
        if (auto i = weak.lock()) i->trigger();
    });
    b->sizeToFit();
    gfx::Rect f = b->frame();
    // Adds 10 points to the fitted width but never goes under 44, which keeps short titles easy to
    // hit: a fitted width of 20 becomes 44, and 60 becomes 70.
    b->setFrame({0, 0, std::max(f.width() + 10, 44.0), kBarHeight});
    return b;
}

// Rebuilds the content from item_ and backItem_. Everything made earlier is removed first, so
// repeated calls do not pile up views; with no item the bar ends up with an empty title and no
// buttons.
void NavigationBar::reload() {
    for (auto& v : leftViews_) v->removeFromSuperview();
    for (auto& v : rightViews_) v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    leftGaps_.clear();
    rightGaps_.clear();
    if (titleView_) titleView_->removeFromSuperview();
    titleView_.reset();
    backButton_.reset();
    titleLabel_->setText("");
    if (item_) {
        titleLabel_->setFont(titleTextAttributes.font.value_or(gfx::Font::boldSystem(17)));
        titleLabel_->setTextColor(titleTextAttributes.color.value_or(gfx::Color::black()));
        if (item_->titleView()) {
            titleView_ = item_->titleView();
            addSubview(titleView_);
        } else {
            titleLabel_->setText(item_->title());
        }
        // Spaces get no view. Their widths add up and are stored as the gap before the next real
        // item, so the views and gaps lists stay the same length. Spaces of 5 and 3 followed by a
        // button store 8 for it; a space after the last item has no effect.
        auto build = [&](const std::vector<std::shared_ptr<BarButtonItem>>& items,
                         std::vector<std::shared_ptr<View>>& views, std::vector<double>& gaps) {
            double gap = 0;
            for (auto& it : items) {
                if (it->kind != BarButtonItem::Kind::Normal) {
                    gap += it->width;
                    continue;
                }
                auto v = viewForItem(it);
                views.push_back(v);
                gaps.push_back(gap);
                gap = 0;
                addSubview(v);
            }
        };
        build(item_->leftBarButtonItems(), leftViews_, leftGaps_);
        // The test is on views and not on items, so a left list that holds only spaces still lets
        // the back button appear.
        if (leftViews_.empty() && backItem_ && !item_->hidesBackButton()) {
            std::string title = backItem_->backBarButtonItem ? backItem_->backBarButtonItem->title : "返回";
            backButton_ = Button::createWithType(ButtonType::System);
            if (tintColor) backButton_->tintColor = tintColor;
            backButton_->setTitleForState("‹ " + title, ControlStateBit::Normal);
            backButton_->setFont(gfx::Font::system(16));
            backButton_->testId = "navigation.back";
            std::weak_ptr<NavigationBar> weak = self<NavigationBar>();
            backButton_->addAction(ControlEvent::TouchUpInside, [weak](Control&) {
                if (auto me = weak.lock(); me && me->onBack) me->onBack();
            });
            backButton_->sizeToFit();
            backButton_->setFrame({0, 0, std::max(backButton_->frame().width() + 10, 44.0), kBarHeight});
            leftViews_.push_back(backButton_);
            leftGaps_.push_back(0);
            addSubview(backButton_);
        }
        auto rightItems = item_->rightBarButtonItems();
        build(rightItems, rightViews_, rightGaps_);
    }
    // The new views have a size but no place yet; the layout pass gives them one.
    setNeedsLayout();
}

gfx::Size NavigationBar::sizeThatFits(gfx::Size size) const { return {size.width, kStatusBarHeight + kBarHeight}; }

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    background_->setFrame(b);
    // The content sits in the lowest 44 points: in a bar 64 high, top is 20, just under the
    // status-bar strip.
    double top = b.maxY() - kBarHeight;
    // Centres a view in the 44-point row: a height of 30 starts 7 below top. Taller views are cut
    // to 44 and start at top itself.
    auto centreY = [&](const std::shared_ptr<View>& v) {
        gfx::Rect f = v->frame();
        return top + (kBarHeight - std::min(f.height(), kBarHeight)) / 2;
    };
    double x = kEdgeMargin;
    for (size_t i = 0; i < leftViews_.size(); ++i) {
        auto& v = leftViews_[i];
        x += leftGaps_[i];
        gfx::Rect f = v->frame();
        v->setFrame({x, centreY(v), f.width(), std::min(f.height(), kBarHeight)});
        x += f.width() + kItemGap;
    }
    double leftEdge = x;
    double r = b.width() - kEdgeMargin;
    // The first right item sits at the edge, the next ones to its left.
    for (size_t i = 0; i < rightViews_.size(); ++i) {
        auto& v = rightViews_[i];
        // Items are placed from right to left, so the gap stored before an item ends up on its
        // right side. In a bar 320 wide, a first gap of 8 puts that item's right end at 320 - 16 -
        // 8 = 296.
        r -= rightGaps_[i];
        gfx::Rect f = v->frame();
        r -= f.width();
        v->setFrame({r, centreY(v), f.width(), std::min(f.height(), kBarHeight)});
        r -= kItemGap;
    }
    double rightEdge = r;
    // The title is centred on the whole bar, so the narrower side decides: twice the smaller
    // distance from the middle to an edge. With width 320, leftEdge 84 and rightEdge 196 the
    // distances are 76 and 36, which leaves 72. The result is 0 when items reach past the middle.
    double room = std::max(0.0, 2 * std::min(b.width() / 2 - leftEdge, rightEdge - b.width() / 2));
    if (titleView_) {
        gfx::Rect f = titleView_->frame();
        double w = std::min(f.width(), std::max(room, rightEdge - leftEdge));
        titleView_->setFrame({(b.width() - w) / 2, top + (kBarHeight - f.height()) / 2, w, f.height()});
    }
    gfx::Size ts = titleLabel_->sizeThatFits({0, 0});
    double w = std::min(ts.width, std::max(room, 0.0));
    titleLabel_->setFrame({(b.width() - w) / 2, top, w, kBarHeight});
}

}  // namespace ui
