#pragma once
#include <cstdint>
#include <memory>

#include "core/Money.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

class KXMallFullOrderToolViewDelegate {
public:
    virtual ~KXMallFullOrderToolViewDelegate() = default;
    virtual void didCommitOrder() {}
};

// The order confirmation's bottom bar: "合计" (with "(含运费)" once options are chosen), the money in
// whole yuan, the cash coupons and "确认".
class KXMallFullOrderToolView : public ui::View {
public:
    static std::shared_ptr<KXMallFullOrderToolView> initWithFrame(const gfx::Rect& frame);
    explicit KXMallFullOrderToolView(const gfx::Rect& frame);

    std::weak_ptr<KXMallFullOrderToolViewDelegate> delegate;
    Money price;
    int64_t point = 0;
    bool hasExpress = false;
    std::shared_ptr<ui::Label> totalLab, expressLab, priceLab, pointLab;
    std::shared_ptr<ui::Button> commitBtn;

    void setPrice(Money value);
    void setPoint(int64_t value);
    void setHasExpress(bool value);
    // "确认" can be tapped again (the screen switches it off while a submission is on its way).
    void setCommitEnabled(bool enabled);
    void layoutSubviews() override;

private:
    void refresh();
};
