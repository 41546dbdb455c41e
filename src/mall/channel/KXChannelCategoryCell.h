#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kit/loading/KXBaseLineCell.h"

class KXChannelCategory;
namespace ui {
class Button;
class Control;
class ScrollView;
}  // namespace ui

// The channel's category bar: one tab per category side by side, centred when they are narrower
// than the bar, scrolling otherwise; a tapped tab is reported by its position.
class KXChannelCategoryCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXChannelCategoryCell> create(const std::string& reuseIdentifier = "categoryCell");
    explicit KXChannelCategoryCell(const std::string& reuseIdentifier);

    std::vector<std::shared_ptr<KXChannelCategory>> items;
    int64_t selectedIdx = -1;
    std::function<void(int64_t)> cateCallback;
    std::shared_ptr<ui::ScrollView> cateScroll;

    void setItems(const std::vector<std::shared_ptr<KXChannelCategory>>& list);
    void setSelectedIdx(int64_t index);
    void setCateCallback(std::function<void(int64_t)> callback) { cateCallback = std::move(callback); }
    void cateAction(ui::Control& sender);
    void layoutSubviews() override;

private:
    void fill();
    std::vector<std::shared_ptr<ui::Button>> tabs_;
};
