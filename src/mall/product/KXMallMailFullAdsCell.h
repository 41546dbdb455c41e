/*
 * Declares a table cell that is its own banner's data source and delegate, while its owner
 * supplies title, entries and a delegate for the taps. The owner should set these before the first
 * layout, which creates the banner and fixes its frame.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KXAdsScrollView.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/home/KXMallProductListCellDelegate.h"

namespace ui {
class Button;
}

// The flagship-stores banner row: a title, "更多旗舰店" and a looping banner of home items or store
// summaries.
class KXMallMailFullAdsCell : public KXBaseLineCell, public KXAdsScrollViewDataSource, public KXAdsScrollViewDelegate {
public:
    explicit KXMallMailFullAdsCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = "");
    ~KXMallMailFullAdsCell() override;
    // The cell must be owned by a shared_ptr, since its first layout calls shared_from_this;
    // create sees to that.
    static std::shared_ptr<KXMallMailFullAdsCell> create(std::string reuseIdentifier = "") {
        return std::make_shared<KXMallMailFullAdsCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
    }

    // Held weakly, so taps after the delegate is gone do nothing.
    std::weak_ptr<KXMallProductListCellDelegate> delegate;
    const std::optional<std::string>& title() const { return title_; }
    void setTitle(const std::optional<std::string>& title);
    const std::vector<std::shared_ptr<fnd::Object>>& adsData() const { return adsData_; }
    void setAdsData(const std::vector<std::shared_ptr<fnd::Object>>& data);
    void checkMore();

    std::vector<std::string> adsContents() override;
    void didClickAdsIndex(int64_t index) override;

    // Null until the first layoutSubviews.
    std::shared_ptr<KXAdsScrollView> banner;
    std::shared_ptr<ui::Button> moreButton;
    void layoutSubviews() override;

private:
    std::optional<std::string> title_;
    std::vector<std::shared_ptr<fnd::Object>> adsData_;
};
