#pragma once
#include <memory>

#include "kit/loading/KXNullView.h"

namespace ui {
class Button;
}

class KXMallNullViewDelegate {
public:
    virtual ~KXMallNullViewDelegate() = default;
    virtual void goBackToMallHomeFromButton(ui::Button& sender) {}
};

// The mall order list's empty state: the base's picture and text, and on the "全部" tab the button
// "去逛逛" that leads back to the mall home.
class KXMallNullView : public KXNullView {
public:
    explicit KXMallNullView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXMallNullView> create(const gfx::Rect& frame);
    int32_t filterype() const { return filterype_; }
    // Shows the button only for the "全部" tab (0).
    void setFilterype(int32_t type);
    std::weak_ptr<KXMallNullViewDelegate> delegate;
    std::shared_ptr<ui::Button> goToMallHomeBtn;
    void goToMallHome(ui::Button& sender);
    void layoutSubviews() override;

private:
    int32_t filterype_ = 0;
};
