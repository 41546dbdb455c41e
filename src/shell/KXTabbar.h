#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/Control.h"
#include "shell/KXTabbarItem.h"

// A simpler tab bar drawn like the root's, without background picture and red dots. As a sub bar
// it takes touches; its items carry the indexes from 2 on. No screen places it.
class KXTabbar : public ui::Control {
    FND_CREATE(KXTabbar)
public:
    explicit KXTabbar(const gfx::Rect& frame = {});

    std::vector<std::shared_ptr<KXTabbarItem>> items;
    gfx::Color normalColor = gfx::Color::gray();
    gfx::Color selectedColor = gfx::Color::black();
    bool isSubTabbar = false;
    int64_t currentIndex = -1;  // nothing selected

    void setItems(const std::vector<std::shared_ptr<KXTabbarItem>>& list);
    // Touches only on a sub bar.
    void setIsSubTabbar(bool sub);
    void setSelectedItemIndex(int64_t index) { setSelectedItemIndexHasEvent(index, false); }
    // A new index is kept and drawn; with hasEvent the control sends its touch-up-inside event.
    void setSelectedItemIndexHasEvent(int64_t index, bool hasEvent);
    void cleanSelectStaus();

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    std::vector<PaintedText> paintedTexts() const override;
    // A touch selects by its place, not by the control's tracking.
    void touchesBegan(const ui::Touches&, const ui::Event&) override {}
    void touchesMoved(const ui::Touches&, const ui::Event&) override {}
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
};
