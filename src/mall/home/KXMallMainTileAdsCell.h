/*
 * Declares a table row that keeps a title and a list of home items, and hands out tile views made
 * from those items. The tiles are cached in the cell rather than made on each call, so items_ and
 * itemViews_ are two states that have to agree. Both getters and itemViews() return references
 * into the cell, valid no longer than the cell itself.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

class KXMallMainTileView;
namespace ui {
class Button;
class Control;
}  // namespace ui

// A board as a table row: a title with "换一批", then product tiles three a row.
class KXMallMainTileAdsCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXMallMainTileAdsCell> create(const std::string& reuseIdentifier = "mainTileAdsCell");
    explicit KXMallMainTileAdsCell(const std::string& reuseIdentifier);

    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::vector<std::shared_ptr<KXMallHomeItem>>& items() const { return items_; }
    void setItems(const std::vector<std::shared_ptr<KXMallHomeItem>>& items);
    // Held weakly, so the cell does not keep its listener alive; lock it and check the result
    // before each call.
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    void setDelegate(const std::weak_ptr<KXMallProductListCellDelegate>& d) { delegate = d; }

    std::shared_ptr<ui::Button> refreshBtn;
    // Built on first use from the current entries.
    const std::vector<std::shared_ptr<KXMallMainTileView>>& itemViews();

    void refreshRecomment(ui::Control& sender);
    void didClickCheckDetail(gfx::Point at);
    void layoutSubviews() override;

private:
    std::string title_;
    std::vector<std::shared_ptr<KXMallHomeItem>> items_;
    std::vector<std::shared_ptr<KXMallMainTileView>> itemViews_;
    bool built_ = false;
};
