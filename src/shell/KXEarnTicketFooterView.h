#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

// The footer picture of services to come.
class KXEarnTicketFooterView : public ui::View {
    FND_CREATE(KXEarnTicketFooterView)
public:
    explicit KXEarnTicketFooterView(const gfx::Rect& frame);
    std::shared_ptr<ui::Label> expectLabel;
};
