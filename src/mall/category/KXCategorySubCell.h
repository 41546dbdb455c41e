#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "mall/category/KXCategorySubContentView.h"
#include "platform/ui/TableViewCell.h"

class KXMallCategoryInfo;
namespace ui {
class Label;
class View;
}  // namespace ui

// The category screen's listener of a chosen grid item.
class KXCategorySubCellDelegate {
public:
    virtual ~KXCategorySubCellDelegate() = default;
    virtual void didSelectSubCategoryAtIndex(const std::shared_ptr<KXMallCategoryInfo>& category, int64_t index) {}
};

// A row of the right column: the grid of one second-level category's children, or of the
// category itself when it has none.
class KXCategorySubCell : public ui::TableViewCell, public KXCategorySubContentViewDelegate {
public:
    static std::shared_ptr<KXCategorySubCell> create(const std::string& reuseIdentifier = "sub");
    explicit KXCategorySubCell(const std::string& reuseIdentifier);

    std::shared_ptr<KXMallCategoryInfo> category;
    std::weak_ptr<KXCategorySubCellDelegate> delegate;
    std::shared_ptr<KXCategorySubContentView> contentCateView;
    std::shared_ptr<ui::Label> nameLab;  // declared, never made
    std::shared_ptr<ui::View> lineView;  // declared, never made

    void setCategory(const std::shared_ptr<KXMallCategoryInfo>& node);
    void contentViewDidSelectAtIndex(int64_t index) override;
    void layoutSubviews() override;

private:
    // The grid's items: the node's children, or the node itself when it has none.
    std::vector<std::shared_ptr<KXMallCategoryInfo>> shown_;
};
