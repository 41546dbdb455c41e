#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

namespace ui {
class Label;
class ImageView;
}  // namespace ui

// A control with a title label and a picture that the owner places. The
// end of a touch counts as touch-up-inside wherever the finger is lifted.
class KXAutolayoutBtn : public ui::Control {
public:
    static std::shared_ptr<KXAutolayoutBtn> createWithTitleImage(const std::string& title, const gfx::Image& image);
    static std::shared_ptr<KXAutolayoutBtn> createWithTitleImageSelectedImage(const std::string& title,
                                                                              const gfx::Image& image,
                                                                              const gfx::Image& selected);
    KXAutolayoutBtn() = default;

    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<ui::ImageView>& imageView();
    gfx::Image image;
    // Stored for the owner, not shown.
    gfx::Image selectImage;
    std::optional<std::string> title;

    void layoutSubviews() override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::ImageView> imageView_;
};
