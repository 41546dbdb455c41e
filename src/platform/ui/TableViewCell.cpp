/*
 * Builds a table row from subviews and divides its width among them. Adding or dropping a label,
 * accessory or button asks for a layout pass, in which layoutSubviews moves a boundary in from the
 * right edge and gives the content view what remains. Selection and highlight are separate flags
 * that refreshSelection merges into one look for the background, labels and image. Built-in
 * accessories are not views but strokes made by draw, which measures from the same edge as the
 * layout, so the two must change together.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {
// Room kept free for a painted accessory. The widest mark in draw, the detail circle, is 20 across
// and fills it exactly.
constexpr double kAccessoryWidth = 20;
constexpr double kCellMargin = 15;
constexpr double kDeleteWidth = 82;
}  // namespace

// The separator is added after the content view and so lies above it. The default selected
// background is created here but joins the view tree in refreshSelection, when the cell first
// looks selected.
TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(gfx::Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::white());
    contentView_ = View::create(bounds());
    addSubview(contentView_);
    separator_ = View::create();
    separator_->setBackgroundColor(gfx::Color::rgb255(200, 199, 204));
    separator_->userInteractionEnabled = false;
    addSubview(separator_);
    defaultSelectedBackground_ = View::create();
    defaultSelectedBackground_->setBackgroundColor(gfx::Color::rgb255(217, 217, 217));
}

// Calling this creates the label, so code that just wants to know whether one exists tests
// textLabel_ instead.
const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::create();
        textLabel_->setFont(gfx::Font::system(style_ == TableViewCellStyle::Subtitle ? 16 : 17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// For the Default style this returns a null pointer, which callers must check before use.
const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
    if (!detailTextLabel_ && style_ != TableViewCellStyle::Default) {
        detailTextLabel_ = Label::create();
        bool subtitle = style_ == TableViewCellStyle::Subtitle;
        detailTextLabel_->setFont(gfx::Font::system(subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(subtitle ? gfx::Color::black() : gfx::Color::rgb255(142, 142, 147));
        if (style_ == TableViewCellStyle::Value1) detailTextLabel_->setTextAlignment(gfx::TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        imageView_->setContentMode(ContentMode::Center);
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

// Null removes the current accessory. A custom view wins over accessoryType both in layoutSubviews
// and in draw.
void TableViewCell::setAccessoryView(std::shared_ptr<View> v) {
    if (accessoryView_) accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(v);
    if (accessoryView_) addSubview(accessoryView_);
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    // Index 0 keeps this view behind the selected background, which refreshSelection inserts
    // directly below the content view.
    if (backgroundView_) insertSubviewAt(backgroundView_, 0);
    setNeedsLayout();
}

// The animation flag is ignored here and in the two setters below; the new state applies at once.
void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
    refreshSelection();
}

void TableViewCell::setHighlighted(bool highlighted, bool) {
    highlighted_ = highlighted;
    refreshSelection();
}

// Leaving editing mode also drops an open delete confirmation. The round editing control stays
// until setEditingControl is called with None.
void TableViewCell::setEditing(bool editing, bool) {
    editing_ = editing;
    if (!editing) hideDeleteConfirmation();
    setNeedsLayout();
}

// Either flag is enough to look selected: if a touch ends and clears highlighted_ while selected_
// is true, the background stays. A selectionStyle of None suppresses the look but leaves both
// flags as they are.
void TableViewCell::refreshSelection() {
    bool on = (selected_ || highlighted_) && selectionStyle != TableViewCellSelectionStyle::None;
    auto bg = selectedBackgroundView_ ? selectedBackgroundView_ : defaultSelectedBackground_;
    // The default background may still be in the tree from before a custom one was set, so it is
    // taken out first.
    if (defaultSelectedBackground_ != bg) defaultSelectedBackground_->removeFromSuperview();
    if (on) {
        bg->setFrame(bounds());
        insertSubviewBelow(bg, contentView_.get());
    } else {
        bg->removeFromSuperview();
    }
    for (auto* l : {textLabel_.get(), detailTextLabel_.get()})
        if (l) {
            // highlighted is set as a plain field, so the redraw has to be requested separately.
            l->highlighted = on;
            l->setNeedsDisplay();
        }
    if (imageView_) imageView_->setHighlighted(on);
}

void TableViewCell::setSeparatorVisible(bool visible, const gfx::Color& color) {
    separator_->setHidden(!visible);
    separator_->setBackgroundColor(color);
}

// Any earlier button is removed first, so a second call replaces the title and callback instead of
// stacking buttons. An empty onConfirm is allowed and makes the tap do nothing.
void TableViewCell::showDeleteConfirmation(const std::string& title, std::function<void()> onConfirm) {
    hideDeleteConfirmation();
    deleteButton_ = Button::create();
    deleteButton_->setBackgroundColor(gfx::Color::rgb255(255, 59, 48));
    deleteButton_->setTitleForState(title, ControlStateBit::Normal);
    deleteButton_->testId = "tablecell.delete";
    deleteButton_->addAction(ControlEvent::TouchUpInside, [onConfirm = std::move(onConfirm)](Control&) {
        if (onConfirm) onConfirm();
    });
    addSubview(deleteButton_);
    setNeedsLayout();
    // Runs the pending layout now, so the button has its frame when this returns.
    layoutIfNeeded();
}

void TableViewCell::hideDeleteConfirmation() {
    if (!deleteButton_) return;
    deleteButton_->removeFromSuperview();
    deleteButton_.reset();
    setNeedsLayout();
}

namespace {
// Both the width of the editing control and the distance the content moves right, so the two meet
// without a gap.
constexpr double kEditingIndent = 38;

// The editing control: a filled circle with a white bar (and a cross bar for insert).
class EditingControlButton : public Button {
public:
    explicit EditingControlButton(TableViewCellEditingStyle style) : style_(style) {}
    void draw(gfx::Context& ctx, const gfx::Rect& rect) override {
        Button::draw(ctx, rect);
        gfx::Rect b = bounds();
        // In a 38 by 44 frame the circle starts at x = 8, y = 11. The horizontal bar then covers x
        // 13 to 25 and y 21 to 23, centred on the circle.
        double d = 22, x = (b.width() - d) / 2, y = (b.height() - d) / 2;
        bool insert = style_ == TableViewCellEditingStyle::Insert;
        ctx.setFillColor(insert ? gfx::Color::rgb255(76, 217, 100) : gfx::Color::rgb255(255, 59, 48));
        ctx.addEllipse({x, y, d, d});
        ctx.fill();
        ctx.setFillColor(gfx::Color::white());
        ctx.addRect({x + 5, y + d / 2 - 1, d - 10, 2});
        if (insert) ctx.addRect({x + d / 2 - 1, y + 5, 2, d - 10});
        ctx.fill();
    }

private:
    TableViewCellEditingStyle style_;
};
}  // namespace

// The old control is dropped even when the style is unchanged, because a control's style is fixed
// at construction and the tap callback may differ.
void TableViewCell::setEditingControl(TableViewCellEditingStyle style, std::function<void()> onTap) {
    if (editingControl_) {
        editingControl_->removeFromSuperview();
        editingControl_.reset();
    }
    editingControlStyle_ = style;
    if (style != TableViewCellEditingStyle::None) {
        editingControl_ = std::make_shared<EditingControlButton>(style);
        editingControl_->testId =
            style == TableViewCellEditingStyle::Insert ? "tablecell.insert-control" : "tablecell.delete-control";
        editingControl_->addAction(ControlEvent::TouchUpInside, [onTap = std::move(onTap)](Control&) {
            if (onTap) onTap();
        });
        addSubview(editingControl_);
    }
    setNeedsLayout();
}

// The variable right marks where free space ends. In a 320-wide cell with a delete button and a
// painted accessory it goes from 320 to 238 to 203; an editing control then makes the content view
// start at 38 with a width of 165.
void TableViewCell::layoutSubviews() {
    View::layoutSubviews();
    gfx::Rect b = bounds();
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
    defaultSelectedBackground_->setFrame(b);
    double right = b.width();
    if (deleteButton_) {
        deleteButton_->setFrame({b.width() - kDeleteWidth, 0, kDeleteWidth, b.height()});
        right -= kDeleteWidth;
    }
    if (accessoryView_) {
        gfx::Rect f = accessoryView_->frame();
        // A custom accessory keeps its own size. One 30 wide in a 320-wide cell starts at 275, and
        // the content ends 5 before it, at 270.
        accessoryView_->setFrame(
            {right - kCellMargin - f.width(), (b.height() - f.height()) / 2, f.width(), f.height()});
        right = accessoryView_->frame().x() - 5;
    } else if (accessoryType != TableViewCellAccessoryType::None) {
        // No view is placed here; the 35 points are left clear for draw.
        right -= kCellMargin + kAccessoryWidth;
    }
    double indent = editingControl_ ? kEditingIndent : 0;
    if (editingControl_) editingControl_->setFrame({0, 0, kEditingIndent, b.height()});
    // The lower bound of zero matters in narrow cells, where the button and indent can use more
    // than the full width.
    contentView_->setFrame({indent, 0, std::max(0.0, right - indent), b.height()});
    separator_->setFrame(
        {separatorInset.left, b.height() - 0.5, b.width() - separatorInset.left - separatorInset.right, 0.5});

    gfx::Rect c = contentView_->bounds();
    double x = kCellMargin;
    // An image view without an image takes no room. With an image 30 wide, text starts at 15 + 30
    // + 15 = 60.
    if (imageView_ && imageView_->image()) {
        gfx::Size s = imageView_->image().size();
        imageView_->setFrame({x, (c.height() - s.height) / 2, s.width, s.height});
        x += s.width + kCellMargin;
    }
    double width = std::max(0.0, c.width() - x - kCellMargin);
    // A label that was not created counts as an empty size, so in the Subtitle style the other one
    // is centred alone.
    gfx::Size ts = textLabel_ ? textLabel_->sizeThatFits({0, 0}) : gfx::Size{};
    gfx::Size ds = detailTextLabel_ ? detailTextLabel_->sizeThatFits({0, 0}) : gfx::Size{};
    switch (style_) {
        case TableViewCellStyle::Default:
            if (textLabel_) textLabel_->setFrame({x, 0, width, c.height()});
            break;
        case TableViewCellStyle::Subtitle: {
            // The two lines are centred as one block: heights of 20 and 15 in a 44-high row put
            // the title at 4.5 and the detail at 24.5.
            double h = ts.height + ds.height;
            double y = (c.height() - h) / 2;
            if (textLabel_) textLabel_->setFrame({x, y, width, ts.height});
            if (detailTextLabel_) detailTextLabel_->setFrame({x, y + ts.height, width, ds.height});
            break;
        }
        case TableViewCellStyle::Value1:
        case TableViewCellStyle::Value2: {
            // The main text takes its width first and the detail gets the rest after a gap of 10.
            // With 290 available and a title of 100, the detail may use up to 180, ending at the
            // right margin.
            double tw = std::min(ts.width, width);
            if (textLabel_) textLabel_->setFrame({x, 0, tw, c.height()});
            double dw = std::min(ds.width, std::max(0.0, width - tw - 10));
            if (detailTextLabel_) detailTextLabel_->setFrame({c.width() - kCellMargin - dw, 0, dw, c.height()});
            break;
        }
    }
}

void TableViewCell::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (accessoryView_) return;
    gfx::Rect b = bounds();
    // Matches the boundary in layoutSubviews: 305 in a 320-wide cell, or 223 beside a delete
    // button.
    double right = b.width() - (deleteButton_ ? kDeleteWidth : 0) - kCellMargin;
    double cy = b.height() / 2;
    gfx::Color grey = gfx::Color::rgb255(199, 199, 204);
    switch (accessoryType) {
        case TableViewCellAccessoryType::DisclosureIndicator:
            ctx.strokeLine({right - 8, cy - 6}, {right - 2, cy}, grey, 2);
            ctx.strokeLine({right - 2, cy}, {right - 8, cy + 6}, grey, 2);
            break;
        case TableViewCellAccessoryType::Checkmark:
            ctx.strokeLine({right - 14, cy}, {right - 9, cy + 5}, effectiveTintColor(), 2);
            ctx.strokeLine({right - 9, cy + 5}, {right, cy - 6}, effectiveTintColor(), 2);
            break;
        case TableViewCellAccessoryType::DetailButton:
        case TableViewCellAccessoryType::DetailDisclosureButton:
            ctx.setStrokeColor(effectiveTintColor());
            ctx.setLineWidth(1);
            // Spans 285 to 305 in a 320-wide cell, starting just where the content view ends.
            ctx.strokeEllipse({right - 20, cy - 10, 20, 20});
            break;
        case TableViewCellAccessoryType::None:
            break;
    }
}

}  // namespace ui
