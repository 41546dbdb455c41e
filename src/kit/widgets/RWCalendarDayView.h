#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Calendar.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

// One day of the range calendar, drawn by hand: the day number or 今天 / 明天 /
// 后天, and on a chosen day a blue tag with 出发 or 返回 under the number.
class RWCalendarDayView : public ui::View {
    FND_CREATE(RWCalendarDayView)
public:
    enum SelectionState : int32_t { Plain = 0, Chosen = 1, Near = 2, Past = 3 };

    explicit RWCalendarDayView(const gfx::Rect& frame = {});

    // Stores the components' calendar and their date (start of the day).
    void setDay(const fnd::DateComponents& day, const fnd::Calendar& calendar);
    // Year, month, day and weekday in the stored calendar.
    fnd::DateComponents day() const;
    fnd::Date dayAsDate() const { return dayAsDate_; }
    const fnd::Calendar& calendar() const { return calendar_; }

    int32_t selectionState() const { return selectionState_; }
    void setSelectionState(int32_t s);
    std::optional<std::string> labelText;
    std::optional<std::string> descText;
    void setLabelText(std::optional<std::string> t) {
        labelText = std::move(t);
        setNeedsDisplay();
    }
    void setDescText(std::optional<std::string> t) {
        descText = std::move(t);
        setNeedsDisplay();
    }
    bool isInCurrentMonth() const { return inCurrentMonth_; }
    void setInCurrentMonth(bool in) {
        inCurrentMonth_ = in;
        setNeedsDisplay();
    }

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    void drawBackground(gfx::Context& ctx);
    void drawDayNumber(gfx::Context& ctx);
    // Not part of the cell's own drawing; kept for subclasses.
    void drawBorders(gfx::Context& ctx);

    // Main text colours by state.
    static gfx::Color textColorForState(int32_t state);

    std::vector<PaintedText> paintedTexts() const override;

private:
    struct Placed {
        gfx::TextLayout layout;
        gfx::Point origin;
    };
    // The number (or its word) and a chosen day's tag as drawn.
    std::vector<Placed> dayTexts() const;
    fnd::Calendar calendar_;
    fnd::Date dayAsDate_;
    int32_t selectionState_ = Plain;
    bool inCurrentMonth_ = false;
};
