#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Product/KXCancelFavoriteGoodsRequest.h"
#include "HttpKit/Product/KXGetFavoriteGoodsListRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "member/KXFavoritesCellDelegate.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;

// "我的收藏": the member's favourite products, ten a page, one section each; a row opens the
// product, its store line the store's products, its bin removes it.
class KXMallFavoritesViewController : public KXMallViewBaseController,
                                      public KXFavoritesCellDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    FND_CREATE(KXMallFavoritesViewController)
public:
    KXMallFavoritesViewController();
    ~KXMallFavoritesViewController() override;

    std::shared_ptr<ui::TableView> tableView;
    std::vector<std::shared_ptr<KXMallFavouriteItem>> favoritesList;
    int64_t pageNumber = 1;
    bool hasMore = true;
    bool isLoading = false;
    std::shared_ptr<KXGetFavoriteGoodsListRequest> getFavoriteReq;
    std::shared_ptr<KXCancelFavoriteGoodsRequest> cancelFavoriteReq;
    std::shared_ptr<KXTableViewFooterView> footer;

    // Made on first use, over the table.
    const std::shared_ptr<KXNullView>& nullView();
    bool hasNullView() const { return nullView_ != nullptr; }

    void loadView() override;
    void viewDidLoad() override;

    void reloadFavoriteList();
    void reloadMoreData();
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXMallFavouriteItem>>>& data,
                            const std::optional<fnd::Error>& error);
    void didDeleteFavoriteWithGoods(const std::shared_ptr<KXMallFavouriteItem>& item) override;
    void didSelectStoreWithGoods(const std::shared_ptr<KXMallFavouriteItem>& item) override;
    void didClickUpdateEvent();

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 120; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 6; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    std::shared_ptr<KXNullView> nullView_;
    int removals_ = 0;  // removals on their way, each under the indicator
    // Favourites removed since the last page was asked for: the server's later rows have moved up by
    // as many places, so the next page starts that much earlier.
    int64_t removedSincePage_ = 0;
    // What a later page the app answered itself gives back.
    struct Ask {
        int64_t page, removed;
    };
    std::optional<Ask> askingMore_;
};
