#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
class TextField;
class Button;
}  // namespace ui

// A verification-code row: name, field and, on request, an orange send-code
// button. The form places the parts and runs the button's countdown.
class KXGetCheckView : public ui::View {
public:
    static std::shared_ptr<KXGetCheckView> createWithFrame(const gfx::Rect& frame);
    static std::shared_ptr<KXGetCheckView> createWithFrameAuthcode(const gfx::Rect& frame, bool authcode);
    KXGetCheckView(const gfx::Rect& frame, bool authcode);

    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<ui::TextField> textField;
    // None unless made with authcode.
    std::shared_ptr<ui::Button> sendCheck;
};
