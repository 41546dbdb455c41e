/*
 * Declares the search screen, the cell for one result and the interface through which a chosen
 * model is returned. The opener sets the delegate and, if it has one, a starting keyword before
 * the view loads; a keyword that is not empty is searched at once. The public paging fields
 * describe one running search and depend on each other, so a new search should go through the
 * search method instead of setting them one by one.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Insurance/KXCIQueryCarTypeListReq.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/TableView.h"

class KXNullView;
class KXTableViewFooterView;
namespace ui {
class Label;
class TextField;
}  // namespace ui

class KXCICarBrandListViewControllerDelegate {
public:
    virtual ~KXCICarBrandListViewControllerDelegate() = default;
    // Has an empty body, so an implementer may leave it out. The model is passed as a reference
    // into the screen's list; copy it if it has to outlive the call.
    virtual void didSelectCarBrandType(const KXCICarBrandInfo& model) {}
};

// One model of the search list, its description over up to three lines.
class KXCICarBrandListCell : public KXBaseLineCell {
public:
    // Shared by registration and dequeuing, so that both use the same identifier.
    static constexpr const char* kReuseIdentifier = "carBrandCell";
    KXCICarBrandListCell();
    static std::shared_ptr<KXCICarBrandListCell> create() { return std::make_shared<KXCICarBrandListCell>(); }
    std::shared_ptr<ui::Label> descLab;
    void layoutSubviews() override;
};

// "品牌型号选择": searches the insurer's model catalogue by a keyword, 20 models a page; a tapped
// model goes back to the opener and the search closes.
class KXCICarBrandListViewController : public KXMallViewBaseController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    FND_CREATE(KXCICarBrandListViewController)
public:
    static constexpr int kPageSize = 20;
    KXCICarBrandListViewController();
    ~KXCICarBrandListViewController() override;

    // Weak, because the opener may own this screen; if it is gone when a row is tapped, the choice
    // is dropped and the screen still closes.
    std::weak_ptr<KXCICarBrandListViewControllerDelegate> delegate;
    void setDelegate(const std::weak_ptr<KXCICarBrandListViewControllerDelegate>& d) { delegate = d; }
    // Holds the keyword of the running search, which is not necessarily the text now in the field.
    std::string keyWord;
    void setKeyWord(const std::string& k) { keyWord = k; }
    std::vector<KXCICarBrandInfo> carTypeList;
    // Counts from 1 and is raised before the request goes out, so during a load it is the page
    // being fetched.
    int pageNumber = 1;
    bool hasMore = true;
    // Set from the sending of a page until its reply or silent end; both have to clear it, or no
    // further page would load.
    bool isLoading = false;
    std::shared_ptr<KXNullView> nullView;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::TextField> searchField;
    std::shared_ptr<KXTableViewFooterView> footerView;
    // Kept for cancelling and also as an identity: a silent end is ignored unless it comes from
    // this request.
    std::shared_ptr<KXCIQueryCarTypeListReq> request;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    // The "查询" button: a new search from page 1 with the field's text.
    void search();
    // Sends the current page number as it stands and does nothing while a page is loading.
    void loadPage();
    // Moves to the next page, unless one is loading or the last reply was empty.
    void loadMore();

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(carTypeList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    double heightForHeaderInSection(ui::TableView&, int) override { return 6; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;

private:
    void received(const RequestResult& result, const std::optional<fnd::Error>& error);
    void showEmpty(const std::string& text, bool touchable);
    bool picked_ = false;
};
