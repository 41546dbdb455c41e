#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"

namespace ui {
class Label;
}

// A one-line bar of equally wide text tabs with a dark red underline under the chosen one; the
// order lists, bills and detail footers use it. A touch that goes down and comes up on another tab
// chooses it and sends value-changed; the owner reads currentIndex.
class KXKXMallOrderListFilterView : public ui::Control {
    FND_CREATE(KXKXMallOrderListFilterView)
public:
    explicit KXKXMallOrderListFilterView(const gfx::Rect& frame = {});

    const std::vector<std::string>& conditions() const { return conditions_; }
    // Another list redraws and puts the underline back under the first tab.
    void setConditions(std::vector<std::string> titles);
    // Chooses a tab without an event; the underline slides under it.
    void setCurrentIndex(int index);
    bool showSpecLine = true;  // the bottom line and the separators between tabs
    gfx::Font titleFont = gfx::Font::system(14);
    // 0 when made, -1 after a cancelled touch.
    int currentIndex = 0;

    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::vector<std::shared_ptr<ui::Label>>& titleLabels() const { return labels_; }

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    void layoutSubviews() override;
    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void cancelTracking(const ui::Event* event) override;

private:
    double tabWidth() const;
    int tabAt(double x) const;
    gfx::Rect lineFrame(int index) const;
    // Shows the titles as they are to be drawn now: the chosen one in dark red.
    void redraw();
    std::vector<std::string> conditions_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::shared_ptr<ui::View> lineView_;
    int drawnIndex_ = 0;  // the tab drawn as chosen at the last redraw
    int touchBeganIndex_ = -1;
    bool valueChange_ = false;
};
