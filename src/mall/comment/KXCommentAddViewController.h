/*
 * Declares a screen whose table is driven by commentModels: a section stands for a model, and
 * rowKind sorts the rows inside it into kinds. The screen is also the delegate of its level, text
 * and photo cells. Their calls pass the cell itself, so modelOfCell leads from a cell back to its
 * model. The section count is read from the vector's current size, so the table has to be reloaded
 * after models are added or removed.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "HttpKit/Order/KXMallOrderSummary.h"
#include "HttpKit/Product/KXCommentModel.h"
#include "HttpKit/Product/KXMallGoodsCommentRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "mall/comment/KXAddCommentsDescCell.h"
#include "mall/comment/KXAddCommentsLevelCell.h"
#include "mall/comment/KXAddCommentsPhotoCell.h"
#include "platform/ui/TableView.h"

namespace sdk {
// A forward declaration is enough because the picker is held through a shared_ptr; code that calls
// the picker needs its full header.
class ImagePicker;
}

// "评价": every commentable line of one order on one screen (scores, text and three photos, or a
// follow-up under the earlier comment), sent one product after the other.
class KXCommentAddViewController : public KXMallViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public KXAddCommentsLevelCellDelegate,
                                   public KXAddCommentsDescCellDelegate,
                                   public KXAddCommentsPhotoCellDelegate,
                                   public KXKeyboardHandlerDelegate {
    FND_CREATE(KXCommentAddViewController)
public:
    KXCommentAddViewController();
    ~KXCommentAddViewController() override;

    std::shared_ptr<KXMallOrderSummary> orderInfo;
    // Stores the pointer and rebuilds nothing: commentModels and the table keep what they had.
    void setOrderInfo(const std::shared_ptr<KXMallOrderSummary>& order) { orderInfo = order; }
    // Told once, when the screen finishes: YES only when every product's comment was stored.
    std::function<void(bool)> addCommentCallback;
    void setAddCommentCallback(std::function<void(bool)> block) { addCommentCallback = std::move(block); }
    std::vector<std::shared_ptr<KXCommentModel>> commentModels;
    std::shared_ptr<KXMallGoodsCommentRequest> commentRequest;
    // Signed because it starts at -1, which is no valid vector index; it must reach 0 or more
    // before it is used as one.
    int64_t commitIdx = -1;
    std::shared_ptr<KXKeyboardHandler> keyboardHandler;
    std::shared_ptr<ui::TableView> tableView;
    // Weak, like activeCell below, so neither field keeps its object alive; lock it and test the
    // result before use.
    std::weak_ptr<KXCommentModel> editingModel;
    std::weak_ptr<ui::TableViewCell> activeCell;
    bool isLoading = false;
    std::shared_ptr<sdk::ImagePicker> picker;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void commitAction();
    void sendRequest();
    void updateWithResultError(bool result, const std::optional<fnd::Error>& error);

    void levelCellDidGetDescriptionLevel(KXAddCommentsLevelCell& cell, int64_t level) override;
    void levelCellDidGetServiceLevel(KXAddCommentsLevelCell& cell, int64_t level) override;
    void levelCellDidGetDeliverLevel(KXAddCommentsLevelCell& cell, int64_t level) override;
    void descCellDidBeginEditing(KXAddCommentsDescCell& cell) override;
    void photoCellDidClickAddPhoto(KXAddCommentsPhotoCell& cell) override;
    void photoCellDidClickDeletePhotoWithIndex(KXAddCommentsPhotoCell& cell, int index) override;
    void keyboardChangeFrame(const gfx::Rect& frame) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(commentModels.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Puts 10 points between sections and none above the first, so three models give 20 points of
    // gaps.
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 0 ? 0 : 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

private:
    // Cells are reused between rows, so the model has to be looked up at the time of the call and
    // not remembered per cell.
    std::shared_ptr<KXCommentModel> modelOfCell(ui::TableViewCell& cell);
    enum class Row { Goods, Levels, Text, Photos, Earlier, EarlierPhotos, None };
    // The kind depends on the model as well as on the row number. Cell creation and row height
    // have to agree on it, or a row gets the height of another kind.
    Row rowKind(const KXCommentModel& model, int row) const;
    bool allStored_ = true;
    bool left_ = false;  // taken off the navigation stack
};
