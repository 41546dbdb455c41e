#pragma once
#include <memory>
#include <string>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// One fashion picture with its caption on a pale strip.
class KXMallHomeFashionView : public ui::Control {
    FND_CREATE(KXMallHomeFashionView)
public:
    explicit KXMallHomeFashionView(const gfx::Rect& frame = {});
    const std::string& category() const { return category_; }
    void setCategory(const std::string& text);
    const std::string& imgName() const { return imgName_; }
    // Remembers the address; the picture loads with showPicture.
    void setImgName(const std::string& address);
    // Loads the remembered picture once (when the tile comes into view).
    void showPicture();
    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Label> cateLab;
    void layoutSubviews() override;

private:
    std::string category_, imgName_;
    bool shown_ = false;
    std::shared_ptr<ui::View> strip_;
};
