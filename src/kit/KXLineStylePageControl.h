#pragma once
#include <cstdint>
#include <memory>

#include "platform/gfx/Color.h"
#include "platform/ui/Control.h"

// A thin red bar for a pager's position: the slider, a part as wide as one page, sits over the
// current page's share of the bar.
class KXLineStylePageControl : public ui::Control {
    FND_CREATE(KXLineStylePageControl)
public:
    explicit KXLineStylePageControl(const gfx::Rect& frame = {});

    std::shared_ptr<ui::View> silderView;
    int64_t page = 0;
    int64_t currentPage = 0;
    gfx::Color silderColor = gfx::Color::white();

    void setPage(int64_t pages);
    void setCurrentPage(int64_t index);
    void setSilderColor(const gfx::Color& color);
    void layoutSubviews() override;
};
