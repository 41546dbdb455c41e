/*
 * Declares a selectable menu row with a title, a picture and an optional accessory view.
 * RWPopoverView stacks such rows, listens for their taps and calls setSelected to move the
 * highlight from one to another.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// One entry of an RWPopoverView menu; its tag is its identity.
class RWPopoverItem : public ui::Control {
public:
    static std::shared_ptr<RWPopoverItem> createWithFrameTitleNormalImageSelectImage(const gfx::Rect& frame,
                                                                                     const std::string& title,
                                                                                     const gfx::Image& normal,
                                                                                     const gfx::Image& select);
    static std::shared_ptr<RWPopoverItem> createWithFrameTitleImage(const gfx::Rect& frame, const std::string& title,
                                                                    const gfx::Image& image);
    explicit RWPopoverItem(const gfx::Rect& frame);

    // Creates the label on first call, using the frame of that moment, so set the row's size
    // beforehand. imageView() works the same way.
    const std::shared_ptr<ui::Label>& titleLab();
    const std::shared_ptr<ui::ImageView>& imageView();
    // Pictures for the unselected and selected states, read by setSelected each time the state
    // changes.
    gfx::Image normal, select;
    std::shared_ptr<ui::View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(const std::shared_ptr<ui::View>& v);
    // Reads the label's text, creating the label if there is none yet.
    std::string title();

    void setSelected(bool s) override;

private:
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::View> accessoryView_;
};
