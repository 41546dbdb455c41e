#pragma once
#include <memory>

#include "HttpKit/Flight/KXFlightRTRules.h"
#include "platform/ui/View.h"

namespace ui {
class Label;
}

// The refund and change conditions of a cabin as three headed texts ("更改条件:", "退票条件:",
// "备注:"), each shown only with text.
class KXFlightRefundView : public ui::View {
public:
    static std::shared_ptr<KXFlightRefundView> create(const gfx::Rect& frame);
    explicit KXFlightRefundView(const gfx::Rect& frame);

    std::shared_ptr<KXFlightRTRules> rules;
    std::shared_ptr<ui::Label> changeTitle, refundTitle, remarkTitle, changeLab, refundLab, remarkLab;

    void setRules(const std::shared_ptr<KXFlightRTRules>& r);
};
