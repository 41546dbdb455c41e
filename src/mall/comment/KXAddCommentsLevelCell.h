/*
 * Declares a table cell for scoring one product, and the delegate interface that receives a
 * description, service or delivery score together with the cell it belongs to.
 */
#pragma once
#include <memory>
#include <string>

#include "HttpKit/Product/KXCommentModel.h"
#include "mall/comment/CommentStarRows.h"
#include "platform/ui/TableViewCell.h"

class KXAddCommentsLevelCell;

// Each callback has an empty body, so a listener overrides just the scores it needs.
class KXAddCommentsLevelCellDelegate {
public:
    virtual ~KXAddCommentsLevelCellDelegate() = default;
    virtual void levelCellDidGetDescriptionLevel(KXAddCommentsLevelCell& cell, int64_t level) {}
    virtual void levelCellDidGetServiceLevel(KXAddCommentsLevelCell& cell, int64_t level) {}
    virtual void levelCellDidGetDeliverLevel(KXAddCommentsLevelCell& cell, int64_t level) {}
};

// The three star scores of one product; a touch on star k sets that line to k (never below 1).
class KXAddCommentsLevelCell : public ui::TableViewCell {
public:
    explicit KXAddCommentsLevelCell(std::string reuseIdentifier);
    static std::shared_ptr<KXAddCommentsLevelCell> create(std::string reuseIdentifier);
    // Weak, so the cell does not keep its listener alive; lock it before use and expect null once
    // the listener is gone.
    std::weak_ptr<KXAddCommentsLevelCellDelegate> delegate;
    CommentStarRows rows;
    void setCommentModel(const std::shared_ptr<KXCommentModel>& model);
    void starTouched(int row, int k);
};
