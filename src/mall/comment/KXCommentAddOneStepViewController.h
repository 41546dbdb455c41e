#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXCommentAddOneStepReq.h"
#include "kit/KXMallViewBaseController.h"
#include "mall/comment/KXCommentAddOneStepCell.h"
#include "platform/ui/TableView.h"

namespace ui {
class RefreshFooter;
}

// "发表评价": the products of one order with their comment state, twenty a page; a product's button
// opens the comment form for it.
class KXCommentAddOneStepViewController : public KXMallViewBaseController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate,
                                          public KXCommentAddOneStepCellDelegate {
    FND_CREATE(KXCommentAddOneStepViewController)
public:
    KXCommentAddOneStepViewController();
    ~KXCommentAddOneStepViewController() override;

    std::optional<std::string> orderCode;
    void setOrderCode(const std::optional<std::string>& code) { orderCode = code; }
    std::shared_ptr<KXCommentAddOneStepReq> listReq;
    std::vector<std::shared_ptr<KXCommentAddOneStepModel>> dataList;
    int64_t totalCount = 0;
    int64_t pageNumber = 1;
    int64_t pageSize = 20;
    bool isCreatFresh = false;  // the load-more control is there
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::RefreshFooter> loadMore;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void loadList();
    // The first page read again; its answer replaces the rows (a failure keeps them).
    void readAgain();
    void didSendCommentWithModel(const std::shared_ptr<KXCommentAddOneStepModel>& model) override;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 140; }

private:
    bool replaceRows_ = false;
};
