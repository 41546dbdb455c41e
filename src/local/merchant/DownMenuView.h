#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "local/merchant/MerchantFilterInfo.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// A parent row of the two-level menus: grey until chosen.
class categoryCell : public ui::TableViewCell {
public:
    explicit categoryCell(const std::string& reuseIdentifier);
    std::shared_ptr<ui::Label> merchantCountLabel;
    void setSelected(bool selected, bool animated = false) override;
    void layoutSubviews() override;
};

// A child row of the two-level menus and a row of the sort menu.
class SubCategoryCell : public ui::TableViewCell {
public:
    explicit SubCategoryCell(const std::string& reuseIdentifier);
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> merchantCountLabel;
    void setSelected(bool selected, bool animated = false) override;
    void setHighlighted(bool highlighted, bool animated = false) override;
    void layoutSubviews() override;
};

class DownMenuViewDelegate {
public:
    virtual ~DownMenuViewDelegate() = default;
    virtual void selectedRowWithIndx(int /*index*/) {}
    virtual void selectedRowWithObj(const std::shared_ptr<DownMenuItem>& /*obj*/) {}
    virtual void selectedRowWithObjIsAll(const std::shared_ptr<DownMenuItem>& /*obj*/, bool /*isAll*/) {}
    virtual void selectedRowWithItem(const std::string& /*item*/) {}
};

// The drop-down under the merchant list's filter bar: categories or areas as a left list of
// parents and a right list of the chosen parent's children, or the sort choices as one list,
// over a dimmed background whose tap closes it. Choices go to the delegate, which closes it.
class DownMenuView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    DownMenuView(const gfx::Rect& frame, std::function<void()> hiddenBlock);
    static std::shared_ptr<DownMenuView> initWithFrame(const gfx::Rect& frame, std::function<void()> hiddenBlock);

    int categoryType = 0;  // 0 categories, 1 areas, 2 sort
    std::vector<std::shared_ptr<DownMenuItem>> categoryDateSource;
    std::vector<std::shared_ptr<DownMenuItem>> secondItemSoruce;
    std::vector<std::string> sortItemSoruce;
    std::shared_ptr<DownMenuItem> tmpObj;
    bool isSelectAll = false;
    std::shared_ptr<ui::TableView> leftTableView, rightableView, sortTableView;
    std::shared_ptr<ui::View> backgroundView;
    std::shared_ptr<ui::Button> backgroundBtn;
    std::shared_ptr<ui::ImageView> buttomImageView;
    std::weak_ptr<DownMenuViewDelegate> delegate;
    std::function<void()> hiddenblock;

    void initCategoryTable();
    void initSortTable();
    void bindData(const std::vector<std::shared_ptr<DownMenuItem>>& data, int index);
    void showInView(const std::shared_ptr<ui::View>& parent, int index);
    void dismiss();
    void hidenView();
    bool isShow() const { return isShow_; }

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    void close(bool callBlock);
    bool isShow_ = false;
};
