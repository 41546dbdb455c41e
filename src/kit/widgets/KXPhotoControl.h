#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// One square photo slot: empty it shows a placeholder and asks to add a
// photo when tapped; filled it shows the photo with a delete badge.
class KXPhotoControl : public ui::View {
public:
    using Action = std::function<void(KXPhotoControl&)>;

    static std::shared_ptr<KXPhotoControl> create(const gfx::Rect& frame = {});
    explicit KXPhotoControl(const gfx::Rect& frame = {});

    const gfx::Image& normalImage() const { return normalImage_; }
    void setNormalImage(const gfx::Image& image);
    const gfx::Image& photo() const { return photo_; }
    // A null image empties the slot.
    void setPhoto(const gfx::Image& photo);
    int idx = 0;
    bool enable() const { return enable_; }
    void setEnable(bool e);

    // The operation runs with the slot while target lives.
    void addTargetForTouchAction(const std::weak_ptr<void>& target, Action action);
    void addTargetForDeleteAction(const std::weak_ptr<void>& target, Action action);

    std::shared_ptr<ui::ImageView> contentView, deleteView;

    void layoutSubviews() override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

private:
    gfx::Image normalImage_, photo_;
    bool enable_ = true;
    std::weak_ptr<void> touchTarget_, deleteTarget_;
    Action touchAction_, deleteAction_;
};
