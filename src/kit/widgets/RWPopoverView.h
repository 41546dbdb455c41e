#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
}
namespace ca {
class Animation;
}
class RWPopoverItem;

// How popovers come and go, for any popup over the dimmed screen that shows the same way.
namespace popover {
// The screen's dimming: black from one alpha to another, held at its end.
std::shared_ptr<ca::Animation> dimming(double fromAlpha, double toAlpha);
// The panel tilted back 30 degrees in perspective, smaller, lower and clear, going to (show) or
// coming from its place; held at its end.
std::shared_ptr<ca::Animation> panel(bool show);
}  // namespace popover

class RWPopoverViewDelegate {
public:
    virtual ~RWPopoverViewDelegate() = default;
    virtual void popoverDidSelectItem(RWPopoverItem& item) {}
    virtual void popoverDidHidden() {}
};

// A menu of items in a background picture at a point over the dimmed
// screen (the hotel list's sort menu). A choice notifies and dismisses; a
// touch outside the items dismisses.
class RWPopoverView : public ui::View {
public:
    static std::shared_ptr<RWPopoverView> createWithPointBgImagePopoverItem(
        gfx::Point point, const gfx::Image& bgImage, const std::vector<std::shared_ptr<RWPopoverItem>>& items);
    RWPopoverView();

    std::shared_ptr<ui::ImageView> backgroundView;
    std::vector<std::shared_ptr<RWPopoverItem>> items;
    gfx::Image selectImage;
    void setSelectImage(const gfx::Image& image);
    const std::shared_ptr<ui::ImageView>& selectImageView();
    // Not owned; the screen that owns the popover outlives it.
    std::weak_ptr<RWPopoverViewDelegate> delegate;
    int preIndex = -1;

    void setCurrentSelectItem(int tag);
    void selectItem(RWPopoverItem& item);
    // Always animates.
    void showWithAnimation(bool animated);
    void dismiss();
    void addItemWithView(const std::shared_ptr<ui::View>& view);

    std::shared_ptr<ca::Animation> dimingAnimation();
    std::shared_ptr<ca::Animation> lightingAnimation();
    std::shared_ptr<ca::Animation> showMenuAnimation();
    std::shared_ptr<ca::Animation> dismissMenuAnimation();

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;

private:
    std::shared_ptr<RWPopoverItem> itemWithTag(int tag) const;
    std::shared_ptr<ui::ImageView> selectImageView_;
    std::shared_ptr<ca::Animation> diming_, lighting_, showMenu_, dismissMenu_;
};
