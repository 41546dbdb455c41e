/*
 * Declares a screen that can act as data source and delegate for its table and that also receives
 * the callbacks of the helpers around it: filter panel, sort view, header, suggestions and
 * keyboard. The keyword, sort order, filter data, page number and product list are plain members,
 * so every callback works on the same state. Searches, further pages and suggestions have separate
 * request members.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RWBaseRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "mall/home/KXMallProductListCellDelegate.h"
#include "mall/product/KXProductFilterViewController.h"
#include "mall/product/KXProductSortView.h"
#include "mall/search/KXMallSearchResultHeaderView.h"
#include "mall/search/KXSearchSuggestController.h"
#include "platform/ui/TableView.h"

// These types appear here only behind shared_ptr, so a forward declaration is enough; code that
// calls into them must include their own headers.
class KXMallSearchGoodsRequest;
class KXMallSearchGoodResponse;
class KXMallMoreGoodsRequest;
class KXMallMoreGoodsResponse;
class KXSearchSuggestRequest;
class KXMallSearchField;
class KXNullView;
class KXTableViewFooterView;
namespace ui {
class BarButtonItem;
class TextField;
}  // namespace ui

// The products matching one keyword, two to a row, paged as the member scrolls; sorted, narrowed by
// the filter panel, searched again from the field with suggestions; recommendations when nothing
// matches.
class KXMallSearchResultController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public KXMallProductListCellDelegate,
                                     public KXProductFilterViewControllerDelegate,
                                     public KXMallSearchResultHeaderViewDelegate,
                                     public KXSearchSuggestDelegate,
                                     public KXKeyboardHandlerDelegate,
                                     public KXProductSortViewDelegate {
    FND_CREATE(KXMallSearchResultController)
public:
    // The text asks the member to tap to reload, so it needs a view that accepts touches;
    // kNoDataText makes no such offer.
    static constexpr const char* kNetworkText = "由于网络原因加载失败，请点击重新加载";
    static constexpr const char* kNoDataText = "暂无数据，敬请期待";

    // Optional, so that no keyword at all stays distinct from an empty one.
    std::optional<std::string> searchKey;
    // Separate members for the three kinds of request, so assigning a new one of one kind does not
    // release another.
    std::shared_ptr<KXMallSearchGoodsRequest> request;
    std::shared_ptr<KXMallMoreGoodsRequest> moreRequest;
    std::shared_ptr<KXSearchSuggestRequest> suggestRequest;
    // Holds single products, not rows: with two to a row, five entries take three rows, so a row
    // index must not be used as an index into this list. Entries have the base object type, as
    // checkProductDetail receives them.
    std::vector<std::shared_ptr<fnd::Object>> goodsList;
    // Paging starts at page 1 with more pages assumed and no load running.
    int64_t pageNumber = 1;
    bool hasMore = true;
    bool isLoading = false;
    bool willCorrect = true;
    bool isSearchMore = false;
    bool isSearching = false;
    // While unset, these say that no sort has been chosen, which an empty string could not express
    // clearly.
    std::optional<std::string> orderby, order;
    // The filter callbacks pass this same type by shared pointer, so storing what they pass shares
    // one object with the sender instead of copying it.
    std::shared_ptr<KXProductFilterDataManeger> filterData;
    std::shared_ptr<KXProductFilterViewController> filterViewController;
    std::shared_ptr<ui::BarButtonItem> filtItem;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMallSearchField> searchField;
    // The header keeps its delegate as a weak pointer, so owning the header here makes no
    // ownership cycle through that link.
    std::shared_ptr<KXMallSearchResultHeaderView> headView;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<KXProductSortView> sortView;
    std::shared_ptr<ui::View> sheng;
    std::shared_ptr<KXSearchSuggestController> suggestController;
    std::shared_ptr<KXKeyboardHandler> handler;
    std::shared_ptr<KXTableViewFooterView> footer;

    // Only stores the keyword: it starts no load and leaves the list and the paging state as they
    // were.
    void setSearchKey(const std::optional<std::string>& key) { searchKey = key; }
    void searchWithKey(const std::string& key);
    void reloadData();
    void loadSearchData();
    void updateViewWithData(const std::shared_ptr<KXMallSearchGoodResponse>& reply);
    void loadMoreGoods();
    void loadMoredGoodsDatas();
    void updateWithMoreResponse(const std::shared_ptr<KXMallMoreGoodsResponse>& reply);
    void showSearchConditionInHeadview();
    void setSortViewHidden(bool hidden);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ~KXMallSearchResultController() override;
    void backToRootViewController() override;

    void didSortWithType(int type, bool ascend) override;
    void checkProductDetail(const std::shared_ptr<fnd::Object>& entry) override;
    void didFilterSettingFinished(const std::shared_ptr<KXProductFilterDataManeger>& data) override;
    void didUpdateFilterCondition(const std::shared_ptr<KXProductFilterDataManeger>& data) override;
    // The index is the zero-based position in the titles last laid out by the header's
    // setConditions. The header does not remove the tapped button itself; that takes a new
    // setConditions call with the shorter list, or clearConditionBtns.
    void clearConditionAtIndex(int index) override;
    // Runs after the header has taken the tap off its corrected-keyword line, so the line cannot
    // fire again until setCorrectNameWithWrongName sets it up anew.
    void reloadWithCorrect() override;
    void suggestControllerDidSelectItem(const std::shared_ptr<KXSearchSuggestItem>& item) override;
    void keyboardChangeFrame(const gfx::Rect& keyboard) override;

    void textFieldReturn(ui::TextField& field);
    void textFieldValueChanged(ui::TextField& field);
    void textFieldBeginEdit(ui::TextField& field);
    void textFieldEndEdit(ui::TextField& field);
    void getSuggestWithString(const std::string& text);
    void filtBtnAction(ui::Button& button);
    void bannerClick(ui::Button& button);
    void closeSheng(ui::Button& button);
    void didClickUpdateEvent(ui::Control& nullView);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;

private:
    // Ends a search or recommendation load in flight, so its reply cannot reach the list that
    // follows (the list switched, or was emptied for a new search).
    void dropLoadInFlight();
    const std::shared_ptr<KXNullView>& nullViewMade();
    void showNull(const std::string& text, bool touchable);
    void pageEndedSilently(SilentEnd why, bool search);
    double s() const;
    // Kept apart from isLoading, so suggestion work has its own flag beside the one for loading.
    bool suggestBusy_ = false;
};
