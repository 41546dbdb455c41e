#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The partner shops' two-part filter bar (category, order). A part that is chosen shows dark red
// only while `clickSelected` is on: choosing a part turns it on, tapping the chosen part again
// toggles it; both send value-changed so the owner opens or closes that part's drop-down.
class KXO2OFilterView : public ui::Control {
    FND_CREATE(KXO2OFilterView)
public:
    explicit KXO2OFilterView(const gfx::Rect& frame = {});

    const std::vector<std::string>& conditions() const { return conditions_; }
    // Another list of titles redraws the bar.
    void setConditions(std::vector<std::string> titles);
    int currentIndex = 0;
    bool clickSelected() const { return clickSelected_; }
    void setClickSelected(bool selected);

    const std::vector<std::shared_ptr<ui::Label>>& titleLabels() const { return labels_; }
    // The part drawn as chosen at the last redraw, -1 when none is.
    int drawnIndex() const { return drawnIndex_; }

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    void layoutSubviews() override;
    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void cancelTracking(const ui::Event* event) override;

private:
    double partWidth() const;
    int partAt(double x) const;
    void redraw();
    std::vector<std::string> conditions_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    std::vector<std::shared_ptr<ui::ImageView>> arrows_;
    bool clickSelected_ = false;
    int drawnIndex_ = -1;
    int touchBeganIndex_ = 0;
    int indexBeforeTouch_ = 0;
    bool valueChange_ = false;
};
