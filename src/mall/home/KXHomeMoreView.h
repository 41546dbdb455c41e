#pragma once
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Control;
}  // namespace ui

// The small menu under the home's "更多": "扫一扫" (0) and "快速买单" (1).
// A touch outside the panel closes it.
class KXHomeMoreView : public ui::View {
    FND_CREATE(KXHomeMoreView)
public:
    explicit KXHomeMoreView(const gfx::Rect& frame);
    std::shared_ptr<ui::ImageView> bgView;
    bool show() const { return show_; }
    std::function<void(int type)> didClickType;
    void setMenuViewShow(bool show, bool animation);
    void btnEvent(ui::Control& sender);
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

private:
    bool show_ = false;
    bool bound_ = false;
};
