/*
 * Declares the link cell and the delegate through which it reports the start and end of editing.
 * The cell stores no link of its own beyond the text on show; its owner keeps the value and gives
 * it back through setText.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TextView.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

// The empty bodies let a delegate override just the calls it needs.
class KXExpensiveLinkCellDelegate {
public:
    virtual ~KXExpensiveLinkCellDelegate() = default;
    virtual void expensiveLinkCellDidBeginEditing() {}
    virtual void expensiveLinkCellDidEndEditing(const std::string& text) {}
};

// The claim form's link of the same product at another shop, with a help popup.
class KXExpensiveLinkCell : public KXBaseLineCell, public ui::TextViewDelegate {
public:
    static constexpr const char* kPlaceholder = "请输入本商品的天猫/京东链接";

    explicit KXExpensiveLinkCell(std::string reuseIdentifier);
    // Use this instead of the constructor, which leaves the text view and the help button
    // unconnected.
    static std::shared_ptr<KXExpensiveLinkCell> create(std::string reuseIdentifier);

    std::shared_ptr<ui::TextView> linkView;
    std::shared_ptr<ui::Label> placeholderLab;
    std::shared_ptr<ui::Button> questionBtn;
    // Weak, because the form owns the table that holds this cell.
    std::weak_ptr<KXExpensiveLinkCellDelegate> delegate;
    void setText(const std::string& text);
    void showHelp();

    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
    void textViewDidBeginEditing(ui::TextView&) override;
    void textViewDidChange(ui::TextView&) override;
    void textViewDidEndEditing(ui::TextView&) override;
};
