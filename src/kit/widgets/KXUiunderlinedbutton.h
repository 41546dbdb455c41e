#pragma once
#include <memory>

#include "platform/ui/Button.h"

// A button that draws a line under its title.
class KXUiunderlinedbutton : public ui::Button {
    FND_CREATE(KXUiunderlinedbutton)
public:
    using ui::Button::Button;
    static std::shared_ptr<KXUiunderlinedbutton> underlinedButton() { return create(); }
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
};
