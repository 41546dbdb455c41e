/*
 * Declares the comment entry cell and the interface through which it reports that editing has
 * begun. The cell is its own text view delegate and shares the comment model with whoever set it.
 */
#pragma once
#include <memory>
#include <string>

#include "HttpKit/Product/KXCommentModel.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

class KXAddCommentsDescCell;

// The method has an empty body, so an implementer overrides it only if it cares.
class KXAddCommentsDescCellDelegate {
public:
    virtual ~KXAddCommentsDescCellDelegate() = default;
    virtual void descCellDidBeginEditing(KXAddCommentsDescCell& cell) {}
};

// The text of one product's comment (or follow-up); it goes into the model when editing ends.
class KXAddCommentsDescCell : public ui::TableViewCell, public ui::TextViewDelegate {
public:
    static constexpr const char* kFirstPlaceholder = "写点评价吧，对其他锦葵坊会员帮助很大的〜";
    static constexpr const char* kFollowUpPlaceholder = "宝贝好用吗？可以追评哦〜";

    explicit KXAddCommentsDescCell(std::string reuseIdentifier);
    // Use this rather than the constructor: it also connects the text view's callbacks, without
    // which nothing typed would be stored.
    static std::shared_ptr<KXAddCommentsDescCell> create(std::string reuseIdentifier);
    // Weak, so the cell does not keep its delegate alive; once that is gone the notice is skipped.
    std::weak_ptr<KXAddCommentsDescCellDelegate> delegate;
    std::shared_ptr<KXCommentModel> commentModel;
    std::shared_ptr<ui::TextView> commentView;
    std::shared_ptr<ui::Label> placeholderLab;
    void setCommentModel(const std::shared_ptr<KXCommentModel>& model);

    void textViewDidBeginEditing(ui::TextView&) override;
    void textViewDidChange(ui::TextView&) override;
    void textViewDidEndEditing(ui::TextView&) override;
};
