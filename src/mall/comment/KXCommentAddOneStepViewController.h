#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXCommentAddOneStepReq.h"
#include "kit/KXMallViewBaseController.h"
#include "platform/ui/TableView.h"

class KXNullView;

// The products of one order that wait for a comment or a follow-up; choosing one opens the
// comment form for it.
class KXCommentAddOneStepViewController : public KXMallViewBaseController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
    FND_CREATE(KXCommentAddOneStepViewController)
public:
    KXCommentAddOneStepViewController();
    ~KXCommentAddOneStepViewController() override;

    std::optional<std::string> orderCode;
    void setOrderCode(const std::optional<std::string>& code) { orderCode = code; }
    std::shared_ptr<KXCommentAddOneStepReq> listReq;
    std::vector<std::shared_ptr<KXCommentAddOneStepModel>> dataList;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXNullView> nullView;
    bool isLoading = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void loadList();
    void didSendCommentWithModel(const std::shared_ptr<KXCommentAddOneStepModel>& model);

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(dataList.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 80; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    bool appeared_ = false;
};
