/*
 * Declares a table screen that loads a list of types and shows the children of the one chosen in a
 * menu. typesList is the state they share: replies fill it, and both the menu and the table take
 * their contents from it. The controller acts as data source and delegate of its table and as
 * delegate of the menu.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Flower/KXFlowerTypeListRequest.h"
#include "flower/KXFolwerViewBaseController.h"
#include "flower/KXMenuView.h"
#include "platform/foundation/Error.h"
#include "platform/ui/TableView.h"

class KXNullView;
namespace ui {
class BarButtonItem;
}

// "鲜花全球购": the flower shop's first screen. The bar's menu chooses a flower type; its
// sub-categories show as picture tiles, each opening that category's flowers.
class KXFlowerMainViewController : public KXFolwerViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public KXMenuViewDelegate {
    FND_CREATE(KXFlowerMainViewController)
public:
    KXFlowerMainViewController();
    ~KXFlowerMainViewController() override;

    // Replaced as a whole by each list that arrives. The table's rows are the children of one
    // entry, not the entries themselves.
    std::vector<std::shared_ptr<KXFlowerTypeInfo>> typesList;
    // Kept so that a newer request or the destructor can cancel it.
    std::shared_ptr<KXFlowerTypeListRequest> typeRequest;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::BarButtonItem> menuItem;
    // Set by the busy callback of the type request and read by the empty view's touch handler.
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void getFlowerTypeListWithCategoryId(const std::string& categoryId);
    void updateViewWithData(const std::optional<std::vector<std::shared_ptr<KXFlowerTypeInfo>>>& data,
                            const std::optional<fnd::Error>& error);
    void didSelectedMenuItem(const std::shared_ptr<KXFlowerTypeInfo>& item) override;
    void showMenu();

    // Made on first use.
    const std::shared_ptr<KXNullView>& nullView();
    const std::shared_ptr<KXMenuView>& menuView();
    // Answers without creating the menu, as a call to menuView() would.
    bool hasMenuView() const { return menuView_ != nullptr; }

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    // Null when the list is empty or the menu's index lies outside it, so callers test the result.
    std::shared_ptr<KXFlowerTypeInfo> currentType() const;
    std::shared_ptr<KXNullView> nullView_;
    std::shared_ptr<KXMenuView> menuView_;
};
