#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {
class Label;
}

// The segmented filter bar of the order lists and bills: evenly spaced titles, the selected one in
// the club's red. A touch that begins and ends on another title selects it and sends value-changed.
class KXKXMallOrderListFilterView : public ui::Control {
    FND_CREATE(KXKXMallOrderListFilterView)
public:
    explicit KXKXMallOrderListFilterView(const gfx::Rect& frame = {});

    const std::vector<std::string>& conditions() const { return conditions_; }
    void setConditions(std::vector<std::string> titles);
    int currentIndex = 0;

    bool beginTracking(const ui::Touch& touch, const ui::Event& event) override;
    void endTracking(const ui::Touch* touch, const ui::Event* event) override;
    void layoutSubviews() override;

private:
    int indexAt(double x) const;
    void redraw();
    std::vector<std::string> conditions_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
    int touchedIndex_ = -1;
};
