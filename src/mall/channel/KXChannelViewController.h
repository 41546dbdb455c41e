/*
 * Declares a screen controller that is data source and delegate of its own table and also delegate
 * of its product cells. The boards, category list, goods and paging state are plain public
 * members, so the load, update and table methods work on one shared state rather than passing it
 * between them. Page replies and goods replies come in through separate update methods, each
 * taking a reply pointer and an optional error. The table reads its section count straight from a
 * stored member, so that number has to be settled before the table is asked to reload.
 */
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/ui/Control.h"
#include "platform/ui/TableView.h"

// Forward declarations are enough here because the header holds these types only through
// shared_ptr and vectors of it; code that follows the pointers needs their full definitions.
class KXChannelCategory;
class KXChannelCategoryCell;
class KXChannelGoodsRequest;
class KXChannelGoodsResponse;
class KXChannelPageRequest;
class KXChannelPageResponse;
class KXMallChannelBoard;
class KXMallChannelGoods;
class KXTableViewFooterView;
namespace ui {
class Button;
}

// One channel of the mall: the server's boards (banner, hot row, theme, special topics, brands)
// above the goods of its category tabs, paged as the member scrolls. Every tile leads somewhere.
class KXChannelViewController : public KXMallViewBaseController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public KXMallProductListCellDelegate {
    FND_CREATE(KXChannelViewController)
public:
    ~KXChannelViewController() override;

    std::optional<std::string> channelCode, channelName;
    // Each board pointer starts null, so code that runs before a reply has filled it must test it
    // before use.
    std::shared_ptr<KXMallChannelBoard> bannerBoard, hotBoard, ntsBoard, timeLimitBoard, themeBoard, specialBoard,
        brandBoard;
    std::vector<std::shared_ptr<KXChannelCategory>> cateArray;
    std::shared_ptr<KXChannelCategory> currentCate;
    std::vector<std::shared_ptr<KXMallChannelGoods>> goodsList;
    // The starting values (page 1, not loading, more to come) describe a list from which nothing
    // has been fetched yet.
    int64_t page = 1;
    bool isLoading = false;
    bool hasMore = true;
    // Fixed at 50 slots, so valid indexes run from 0 to 49, and the braces zero them all. A slot
    // that was never written therefore reads 0, just like one deliberately set to 0.
    std::array<int, 50> sectionMapping{};
    // Zero until it is set, so a table that asks earlier gets no sections at all.
    int sectionCount = 0;
    double prevContentOffsetY = 0;
    std::shared_ptr<KXChannelCategoryCell> cateHead;
    std::shared_ptr<ui::Button> scrollToTopBtn;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXTableViewFooterView> tableFooter;
    std::shared_ptr<KXChannelPageRequest> pageRequest;
    std::shared_ptr<KXChannelGoodsRequest> goodsRequest;

    void viewDidLoad() override;

    void loadPageData();
    void updateWithResponse(const std::shared_ptr<KXChannelPageResponse>& reply,
                            const std::optional<fnd::Error>& error);
    void calculateUIElementMapping();
    // Const, so a lookup cannot alter the mapping while the table is being laid out.
    int mappedSection(int section) const;
    void reloadGoodsDataWithCateIndex(int64_t index);
    void loadGoodsData();
    void loadMoreGoodsData();
    void updateWithGoodsResponse(const std::shared_ptr<KXChannelGoodsResponse>& reply,
                                 const std::optional<fnd::Error>& error);
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override;
    // The link of a web item with the club's signed parameters (the mall home's host rule).
    static std::string signedLink(const std::string& url);
    void scrollViewToTop();

    // Hands back the stored number without looking at the boards or the goods; changing those
    // alone does not change the number of sections.
    int numberOfSectionsInTableView(ui::TableView&) override { return sectionCount; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    // Every section gets the same 8 point footer, whatever its index or content.
    double heightForFooterInSection(ui::TableView&, int section) override { return 8; }
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int section) override;
    void scrollViewDidScroll(ui::ScrollView& sv) override;
    void scrollViewWillBeginDragging(ui::ScrollView& sv) override;
    void scrollViewDidEndDragging(ui::ScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& sv) override;

private:
    void pushTarget(const std::shared_ptr<ui::ViewController>& screen);
    void updateScrollToTop();
    // Returns a reference to a shared_ptr, not a copy; a caller that wants to keep the button must
    // copy the pointer.
    const std::shared_ptr<ui::Button>& scrollToTopMade();
    std::shared_ptr<ui::TableViewCell> bannerCell_;
    bool dragging_ = false;
};
