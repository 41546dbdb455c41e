#pragma once
#include <memory>
#include <string>

#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One selectable option of an option grid: a stretched background and a centred title.
class KXMallParamItemView : public ui::Control {
public:
    KXMallParamItemView(const gfx::Rect& frame, const std::string& desc, const gfx::Font& font);
    static std::shared_ptr<KXMallParamItemView> initWithFrameAndGoodsParamDescription(const gfx::Rect& frame,
                                                                                      const std::string& desc,
                                                                                      const gfx::Font& font) {
        return std::make_shared<KXMallParamItemView>(frame, desc, font);
    }

    bool isSelected() const { return isSelected_; }
    // A different value swaps the background; the same value changes nothing.
    void setIsSelected(bool selected);
    gfx::Size itemSize;
    // How many times the background was swapped (for tests of the look).
    int backgroundSwaps() const { return swaps_; }

    const std::shared_ptr<ui::ImageView>& backgroundView() const { return bg_; }
    const std::shared_ptr<ui::Label>& titleView() const { return title_; }

private:
    bool isSelected_ = false;
    int swaps_ = 0;
    std::shared_ptr<ui::ImageView> bg_;
    std::shared_ptr<ui::Label> title_;
};
