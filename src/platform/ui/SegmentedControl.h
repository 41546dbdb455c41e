/*
 * Declares a control whose segments are addressed by index from 0. Bad indexes are tolerated:
 * insertion clamps them, selection treats them as none, and the other setters ignore them.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class Label;

// A row of titled segments; touching one selects it (ValueChanged). A
// momentary control does not keep the selection shown.
class SegmentedControl : public Control {
    FND_CREATE(SegmentedControl)
public:
    // Being negative, it fails the checks for shifting and drawing the selection without a special
    // case.
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const std::vector<std::string>& items = {});

    int numberOfSegments() const { return static_cast<int>(labels_.size()); }
    void insertSegmentWithTitle(const std::string& title, int index);
    void removeSegmentAtIndex(int index);
    void removeAllSegments();
    void setTitleForSegmentAtIndex(const std::string& title, int index);
    std::string titleForSegmentAtIndex(int index) const;
    void setEnabledForSegmentAtIndex(bool enabled, int index);
    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    bool momentary = false;
    // White is used when unset. This is a plain field, so a new colour reaches the labels at the
    // next refresh().
    std::optional<gfx::Color> selectedTextColor;

    void endTracking(const Touch* touch, const Event* event) override;
    void layoutSubviews() override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    // The index is not checked; callers pass one that exists.
    gfx::Rect rectForSegment(int index) const;

private:
    void refresh();
    std::vector<std::shared_ptr<Label>> labels_;
    // Must keep the same length and order as labels_, because loops count the labels and index
    // both lists.
    std::vector<bool> enabled_;
    int selected_ = kNoSegment;
};

}  // namespace ui
