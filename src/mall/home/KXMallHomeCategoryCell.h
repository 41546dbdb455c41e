#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

class KXAutolayoutBtn;
namespace ui {
class Control;
class View;
}  // namespace ui

// A board as a table row: a title, then category buttons two a row, each
// with its name on the left and its picture on the right.
class KXMallHomeCategoryCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXMallHomeCategoryCell> create(const std::string& reuseIdentifier = "homeCategoryCell") {
        return std::make_shared<KXMallHomeCategoryCell>(reuseIdentifier);
    }
    explicit KXMallHomeCategoryCell(const std::string& reuseIdentifier);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::vector<std::shared_ptr<KXMallHomeItem>>& categorys() const { return categorys_; }
    void setCategorys(const std::vector<std::shared_ptr<KXMallHomeItem>>& categorys);
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }

    // The grid's buttons, in order (rebuilt with the entries).
    const std::vector<std::shared_ptr<KXAutolayoutBtn>>& buttons() const { return buttons_; }
    void didCheckCategory(ui::Control& sender);
    void layoutSubviews() override;

private:
    std::string title_;
    std::vector<std::shared_ptr<KXMallHomeItem>> categorys_;
    std::vector<std::shared_ptr<KXAutolayoutBtn>> buttons_;
    // The separators made with the cell, which survive the rebuilds.
    std::vector<std::shared_ptr<ui::View>> ownLines_;
};
