#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {

class Label;
class ImageView;
class Button;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// One row of a table: a content view with optional text, detail text and
// image laid out by style, an accessory on the right and a separator line.
class TableViewCell : public View {
    FND_CREATE(TableViewCell)
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = "");

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    // Made on first use (the detail label only for styles that have one).
    const std::shared_ptr<Label>& textLabel();
    const std::shared_ptr<Label>& detailTextLabel();
    const std::shared_ptr<ImageView>& imageView();

    TableViewCellAccessoryType accessoryType = TableViewCellAccessoryType::None;
    void setAccessoryType(TableViewCellAccessoryType t) {
        accessoryType = t;
        setNeedsLayout();
        setNeedsDisplay();
    }
    std::shared_ptr<View> accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> v);
    TableViewCellSelectionStyle selectionStyle = TableViewCellSelectionStyle::Default;
    void setBackgroundView(std::shared_ptr<View> v);
    std::shared_ptr<View> backgroundView() const { return backgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> v) {
        selectedBackgroundView_ = std::move(v);
        refreshSelection();
    }
    gfx::EdgeInsets separatorInset{0, 15, 0, 0};

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);

    // Reset before the table hands the cell out again.
    virtual void prepareForReuse() {}

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

    // Table bookkeeping.
    void showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm);
    void hideDeleteConfirmation();
    const std::shared_ptr<Button>& deleteConfirmationButton() const { return deleteButton_; }
    void setSeparatorVisible(bool visible, const gfx::Color& color);
    // The round control an editing table shows at a row's left (red minus for delete, green plus
    // for insert); the content moves right to make room. None removes it.
    void setEditingControl(TableViewCellEditingStyle style, std::function<void()> onTap);
    TableViewCellEditingStyle editingControlStyle() const { return editingControlStyle_; }
    const std::shared_ptr<Button>& editingControl() const { return editingControl_; }

private:
    void refreshSelection();
    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_, detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_, backgroundView_, selectedBackgroundView_, defaultSelectedBackground_;
    std::shared_ptr<View> separator_;
    std::shared_ptr<Button> deleteButton_, editingControl_;
    TableViewCellEditingStyle editingControlStyle_ = TableViewCellEditingStyle::None;
    bool selected_ = false, highlighted_ = false, editing_ = false;
};

}  // namespace ui
