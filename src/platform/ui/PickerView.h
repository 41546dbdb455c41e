#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/TextLayout.h"
#include "platform/ui/View.h"

namespace ui {

class PickerView;
class GestureRecognizer;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView&, int row, int component) { return std::nullopt; }
    // A colour of the row's own (marked rows); the wheel's black and grey otherwise.
    virtual std::optional<gfx::Color> titleColorForRow(PickerView&, int row, int component) { return std::nullopt; }
    virtual double widthForComponent(PickerView&, int component) { return -1; }
    virtual double rowHeightForComponent(PickerView&, int component) { return 32; }
    virtual void didSelectRow(PickerView&, int row, int component) {}
};

// Wheels of rows, one per component, the selected row in the middle band.
// A vertical drag over a wheel moves its selection by whole rows; a tap on
// a row above or below selects that row.
class PickerView : public View {
    FND_CREATE(PickerView)
public:
    static constexpr double kDefaultHeight = 216;

    explicit PickerView(const gfx::Rect& frame = {});

    void setDataSource(const std::weak_ptr<PickerViewDataSource>& ds) {
        dataSource_ = ds;
        reloadAllComponents();
    }
    void setDelegate(const std::weak_ptr<PickerViewDelegate>& d) {
        delegate_ = d;
        reloadAllComponents();
    }
    bool showsSelectionIndicator = true;

    int numberOfComponents() const;
    int numberOfRowsInComponent(int component) const;
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated);
    // As a person's choice: selects and tells the delegate.
    void userSelectRow(int row, int component);
    std::string titleForRow(int row, int component) const;
    std::optional<gfx::Color> titleColorForRow(int row, int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);
    // The column of a component in bounds space.
    gfx::Rect rectForComponent(int component) const;

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;
    // The rows whose titles lie wholly in view (those above and below are turned away on the wheel).
    std::vector<PaintedText> paintedTexts() const override;
    void didMoveToSuperview() override;

private:
    double rowHeight(int component) const;
    struct ShownRow {
        gfx::TextLayout layout;
        gfx::Point origin;
    };
    std::vector<ShownRow> shownRows() const;
    void installGestures();
    void handlePan(GestureRecognizer& g);
    void handleTap(GestureRecognizer& g);
    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> selected_;
    std::shared_ptr<GestureRecognizer> pan_, tap_;
    int panComponent_ = -1;
    int panStartRow_ = 0;
};

}  // namespace ui
