#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui
class KXMallFullOrderSectionDelegate;

// The header of one filter panel section: a red title, an arrow that turns with the section's
// folding and a bottom line; a tap anywhere on it tells the delegate its tag.
class KXProductFilterSectionView : public ui::View {
public:
    explicit KXProductFilterSectionView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXProductFilterSectionView> create(const gfx::Rect& frame);

    std::weak_ptr<KXMallFullOrderSectionDelegate> delegate;
    const std::string& title() const { return title_; }
    void setTitle(const std::string& text);
    bool isExpend() const { return isExpend_; }
    // Turns the arrow a quarter clockwise when expanded, back anticlockwise when folded.
    void setIsExpend(bool expand, bool animated = true);
    void expandCell();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> arrow;

private:
    void build();
    std::string title_;
    bool isExpend_ = true;
    std::shared_ptr<ui::Button> button_;
};
