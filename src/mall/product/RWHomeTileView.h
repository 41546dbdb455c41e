/*
 * Declares a tappable tile and the delegate it reports to. The touch overrides drive the pressed
 * look and finish in touchEventEnd. A tile must be owned by a shared_ptr, as create provides,
 * because ending a touch takes a weak reference to the tile itself.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "platform/gfx/Font.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class RWHomeTileView;

class RWHomeTileViewDelegate {
public:
    virtual ~RWHomeTileViewDelegate() = default;
    // Called for a finished touch, not for a cancelled one; the empty body makes overriding
    // optional.
    virtual void didClckTileView(RWHomeTileView& tile) {}
};

// A shortcut tile of one of five kinds with a pressed-state highlight.
class RWHomeTileView : public ui::View {
public:
    RWHomeTileView(const gfx::Rect& frame, int32_t type);
    static std::shared_ptr<RWHomeTileView> create(const gfx::Rect& frame, int32_t type) {
        return std::make_shared<RWHomeTileView>(frame, type);
    }

    int32_t type = 0;
    // Null, like titleLabel, when the kind is outside 1 to 5.
    std::shared_ptr<ui::ImageView> iconeView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> touchView;
    std::weak_ptr<RWHomeTileViewDelegate> delegate;

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override;
    void touchEventEnd(bool reported);
    // A bounce: wider and taller, then a little smaller.
    void didClck();

private:
    std::shared_ptr<ui::Label> addText(const std::string& text, const gfx::Rect& frame, const gfx::Font& font);
};
