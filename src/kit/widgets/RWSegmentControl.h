#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

class RWSegmentItem;

// A bar of equal segments (the flight and hotel list sort bars). A tap
// selects a segment and calls the owner on the next loop turn; with double
// support a tap on the selected one swaps its pictures and calls again.
class RWSegmentControl : public ui::View {
public:
    using Action = std::function<void(RWSegmentControl&)>;

    static std::shared_ptr<RWSegmentControl> createWithFrameItems(
        const gfx::Rect& frame, const std::vector<std::shared_ptr<fnd::Object>>& items);
    explicit RWSegmentControl(const gfx::Rect& frame);

    std::vector<std::shared_ptr<fnd::Object>> segmentItems;
    int currentIndex = -1;
    int touchIndex() const { return touchIndex_; }
    bool showSelectStatus = false;
    bool supportDouble = false;
    std::string selectColor, normalColor;
    gfx::Color textColor = gfx::Color::black();
    gfx::Image bgImage;

    // The action runs while target lives.
    void addEventforSelectChangeTargetAction(const std::weak_ptr<void>& target, Action action);
    void setSelectedItemIndex(int index);
    void cancelSelcteStatus();

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    std::vector<PaintedText> paintedTexts() const override;
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesMoved(const ui::Touches& touches, const ui::Event& event) override {}
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override;

private:
    struct Title {
        gfx::TextLayout layout;
        gfx::Point origin;
    };
    // Each item's picture and title as drawn.
    struct Drawn {
        gfx::Image picture;
        gfx::Point pictureAt;
        Title title;
    };
    std::vector<Drawn> drawnItems() const;
    int indexAt(double x) const;
    void callAction();
    int touchIndex_ = -1;
    std::weak_ptr<void> target_;
    Action action_;
};
