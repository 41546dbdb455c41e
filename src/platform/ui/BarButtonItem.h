#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"

namespace ui {

class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };

// An entry of a navigation bar: a title, an image, a custom view or a
// spacer. The bar turns it into a button; the action's target is weak.
class BarButtonItem : public fnd::Object {
    FND_CREATE(BarButtonItem)
public:
    using Action = std::function<void(BarButtonItem&)>;
    enum class Kind { Normal, FixedSpace, FlexibleSpace };

    BarButtonItem() = default;

    static std::shared_ptr<BarButtonItem> createWithTitle(std::string title, Action action = nullptr);
    static std::shared_ptr<BarButtonItem> createWithImage(gfx::Image image, Action action = nullptr);
    static std::shared_ptr<BarButtonItem> createWithCustomView(std::shared_ptr<View> view);
    // A fixed gap; a negative width pulls the next item toward the edge.
    static std::shared_ptr<BarButtonItem> createFixedSpace(double width);

    Kind kind = Kind::Normal;
    std::string title;
    gfx::Image image;
    std::shared_ptr<View> customView;
    BarButtonItemStyle style = BarButtonItemStyle::Plain;
    std::optional<gfx::Color> tintColor;
    double width = 0;
    int tag = 0;
    bool enabled = true;

    void setAction(Action action) {
        action_ = std::move(action);
        target_.reset();
        hasTarget_ = false;
    }
    template <class T>
    void setTarget(const std::shared_ptr<T>& target, void (T::*action)(BarButtonItem&)) {
        std::weak_ptr<T> weak = target;
        target_ = target;
        hasTarget_ = true;
        action_ = [weak, action](BarButtonItem& item) {
            if (auto t = weak.lock()) ((*t).*action)(item);
        };
    }
    // Runs the action (a tap on the bar's button for it).
    void trigger();

private:
    Action action_;
    std::weak_ptr<void> target_;
    bool hasTarget_ = false;
};

}  // namespace ui
