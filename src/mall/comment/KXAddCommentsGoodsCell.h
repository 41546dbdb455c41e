/*
 * Declares a display-only table cell that keeps a shared pointer to the order item it was last
 * given.
 */
#pragma once
#include <memory>
#include <string>

#include "HttpKit/Order/KXMallOrderItem.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The order line being commented: picture, product name and attributes.
class KXAddCommentsGoodsCell : public ui::TableViewCell {
public:
    explicit KXAddCommentsGoodsCell(std::string reuseIdentifier);
    static std::shared_ptr<KXAddCommentsGoodsCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXAddCommentsGoodsCell>(std::move(reuseIdentifier));
    }
    // Shared with the caller, not copied, and null after setGoodsInfo is given null.
    std::shared_ptr<KXMallOrderItem> goodsInfo;
    std::shared_ptr<ui::ImageView> picView;
    std::shared_ptr<ui::Label> nameLab, specLab;
    // May be called repeatedly on a reused cell; the latest item replaces the earlier one.
    void setGoodsInfo(const std::shared_ptr<KXMallOrderItem>& item);
};
