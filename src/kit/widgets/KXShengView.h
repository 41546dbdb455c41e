#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The saved-amount badge: a stretchable picture with a blue amount, anchored
// on the left (direction 1, growing right) or on the right (growing left).
class KXShengView : public ui::View {
public:
    static std::shared_ptr<KXShengView> createWithDirectionHeight(int32_t direction, double height);
    KXShengView(int32_t direction, double height);

    int32_t direction = 1;
    double height = 0;
    double left = 0, right = 0;
    double maxWidth = 0;
    std::string sheng;
    std::shared_ptr<ui::ImageView> shengView;
    std::shared_ptr<ui::Label> shengLab;

    void setPointMaxWidth(gfx::Point point, double maxWidth);
    // Shows the amount; a zero or empty one hides the badge.
    void setSheng(const std::string& text);

private:
    void place();
    gfx::Point anchor_;
    bool anchored_ = false;
};
