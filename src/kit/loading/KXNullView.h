#pragma once
#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The empty-state view: a logo and a description, sized against a 320-point
// design width. Screens attach their reload action to touch-up-inside and
// set needTouch when a reload makes sense; until then touches go through.
class KXNullView : public ui::Control {
    FND_CREATE(KXNullView)
public:
    explicit KXNullView(const gfx::Rect& frame = {});

    const std::string& descInfo() const { return descInfo_; }
    void setDescInfo(const std::string& text);
    bool needTouch() const { return needTouch_; }
    void setNeedTouch(bool needTouch);

    const std::shared_ptr<ui::Label>& descLab() const { return descLab_; }
    const std::shared_ptr<ui::ImageView>& defIamgeView() const { return defIamgeView_; }

private:
    std::string descInfo_;
    bool needTouch_ = false;
    std::shared_ptr<ui::Label> descLab_;
    std::shared_ptr<ui::ImageView> defIamgeView_;
};
