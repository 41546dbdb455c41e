#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
}

class KXMallOrderExpandSectionViewDelegate {
public:
    virtual ~KXMallOrderExpandSectionViewDelegate() = default;
    virtual void didExpandAllCell(bool expand) = 0;
};

// The bar under the address: "订单详情" and "全部收起" / "全部展开" for every store at once.
class KXMallOrderExpandSectionView : public ui::View {
public:
    static std::shared_ptr<KXMallOrderExpandSectionView> initWithFrame(const gfx::Rect& frame);
    explicit KXMallOrderExpandSectionView(const gfx::Rect& frame);

    std::weak_ptr<KXMallOrderExpandSectionViewDelegate> delegate;
    bool expand = true;
    std::shared_ptr<ui::Button> button;

    void pressed();
};
