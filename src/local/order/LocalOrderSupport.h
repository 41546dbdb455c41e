#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Money.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
}

// What the local order screens share: the notifications between them, the network test of a first
// page, amounts read as decimals, and the two-tab bar over their pages.
namespace localorders {

inline constexpr const char* kBilliardsOrderListChanged = "kNotificationWithBilliardsOrderListChanged";
inline constexpr const char* kBilliardsCloseTable = "kNotificationWithBilliardsCloseTable";
inline constexpr const char* kOrderListCommentChanged = "kNotificationWithOrderListCommentChanged";
inline constexpr const char* kTravelOrderListCommentChanged = "kNotificationWithTravelOrderListCommentChanged";

// Whether a first page may be asked for: the network monitor (started on first use) reports a network.
bool networkReachable();

// An amount text read as a decimal; a missing or unreadable one counts as zero, so "0.00" and "0" read
// the same.
Money amountOf(const std::optional<std::string>& text);

}  // namespace localorders

// Two tabs over a paged view: the chosen title in B80000, the other in 222222, a 2-point indicator
// under the chosen tab that can follow a scroll progress, and a 0.5-point base line.
class OrderSegmentBar : public ui::View {
public:
    static std::shared_ptr<OrderSegmentBar> create(const gfx::Rect& frame, const std::vector<std::string>& items);
    explicit OrderSegmentBar(const gfx::Rect& frame) : ui::View(frame) {}

    std::vector<std::shared_ptr<ui::Button>> buttons;
    std::shared_ptr<ui::View> indicator;
    std::shared_ptr<ui::View> baseLine;
    // Told the tab the member chose.
    std::function<void(int index)> selectionBlock;

    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // The indicator stands under the tab at this fractional position (0 the first tab).
    void setIndicatorProgress(double progress);

private:
    int current_ = 0;
};
