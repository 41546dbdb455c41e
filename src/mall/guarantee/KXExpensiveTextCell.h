/*
 * Declares the text-entry cell and the delegate that receives its finished text; the cell is also
 * the delegate of its own text view.
 */
#pragma once
#include <memory>
#include <string>

#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TextView.h"

namespace ui {
class Label;
}

class KXExpensiveTextCellDelegate {
public:
    virtual ~KXExpensiveTextCellDelegate() = default;
    // The empty body makes overriding optional.
    virtual void expensiveTextCellDidGetText(const std::string& text) {}
};

// The claim form's explanation: at most 100 characters with a counter.
class KXExpensiveTextCell : public KXBaseLineCell, public ui::TextViewDelegate {
public:
    // The limit for typed edits only. The counter's "/100" is written out separately, so both have
    // to change together.
    static constexpr size_t kMaxLength = 100;
    static constexpr const char* kPlaceholder = "请描述你的问题...";

    explicit KXExpensiveTextCell(std::string reuseIdentifier);
    // Use this rather than the constructor: it also connects the text view to the cell, without
    // which neither limit nor counter would work.
    static std::shared_ptr<KXExpensiveTextCell> create(std::string reuseIdentifier);

    std::shared_ptr<ui::TextView> textView;
    std::shared_ptr<ui::Label> placeholderLab, countLab;
    std::weak_ptr<KXExpensiveTextCellDelegate> delegate;
    void setText(const std::string& text);

    bool textViewShouldChangeTextInRange(ui::TextView&, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView&) override;
    void textViewDidEndEditing(ui::TextView&) override;

private:
    void refresh();
};
