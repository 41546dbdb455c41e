/*
 * Shows one form for all products of an order and posts their comments one after another. Each
 * table section stands for one entry of commentModels, and rowKind decides from its evaluable
 * value which rows it has. Cells report stars and photo changes through delegate calls, which find
 * the model by the cell's section and write into it. A commit starts in commitAction and then
 * alternates between sendRequest and updateWithResultError, with commitIdx marking the current
 * product, until the list is done. isLoading guards that walk, and left_ keeps it off the screen
 * once the member has gone back.
 */
#include "mall/comment/KXCommentAddViewController.h"

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "mall/comment/EarlierCommentCell.h"
#include "mall/comment/KXAddCommentsGoodsCell.h"
#include "mall/comment/PhotoPick.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

namespace {
constexpr double kCommentAddBottomHeight = 49;

// The photos list holds values of mixed type: earlier pictures as fnd::Value, newly picked ones as
// images. The pointer form of any_cast yields null for a different type instead of throwing, so
// images are simply passed over.
std::vector<fnd::Value> commentAddPictureDictionaries(const KXCommentModel& model) {
    std::vector<fnd::Value> out;
    for (const auto& p : model.photos)
        if (const auto* v = std::any_cast<fnd::Value>(&p)) out.push_back(*v);
    return out;
}
}  // namespace

KXCommentAddViewController::KXCommentAddViewController() { setTitle("评价"); }

KXCommentAddViewController::~KXCommentAddViewController() {
    if (commentRequest) commentRequest->cancel();
    if (picker) picker->dismiss();
    // viewWillDisappear has already taken the loading hub down when left_ is set. It is dismissed
    // by a static call, so a second one here could close a hub that another screen has put up
    // since.
    if (isLoading && !left_) KXLoadHubView::dismiss();
}

void KXCommentAddViewController::loadView() {
    const auto screen = MainScreen::bounds();
    const double w = screen.width(), h = screen.height() - 64;
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    // The table stops where the commit button begins. On a screen 667 high, h is 603, the table
    // gets 554 and the button fills the last 49.
    tableView = ui::TableView::create(gfx::Rect{0, 0, w, h - kCommentAddBottomHeight}, ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(weakSelf<KXCommentAddViewController>());
    tableView->setDelegate(weakSelf<KXCommentAddViewController>());
    auto strip = ui::ImageView::create(gfx::imageNamed("ticket_bg_gray_g5").stretchable(2, 2));
    strip->setFrame({0, 0, w, 10});
    tableView->setTableHeaderView(strip);
    v->addSubview(tableView);
    auto commit = ui::Button::createWithType(ui::ButtonType::Custom);
    commit->setFrame({0, h - kCommentAddBottomHeight, w, kCommentAddBottomHeight});
    commit->setBackgroundImageForState(gfx::imageNamed("comment_commit").stretchable(5, 5),
                                       ui::ControlStateBit::Normal);
    commit->setTitleForState("发表评价", ui::ControlStateBit::Normal);
    commit->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    commit->testId = "comment-add-commit";
    // The bar button made in viewDidLoad calls the same commitAction; its isLoading check keeps
    // the two from starting two commits.
    commit->addTarget(
        weakSelf<KXCommentAddViewController>(),
        [weak = weakSelf<KXCommentAddViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->commitAction();
        },
        ui::ControlEvent::TouchUpInside);
    v->addSubview(commit);
}

void KXCommentAddViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::createWithTitle("提交", [weak = weakSelf<KXCommentAddViewController>()](auto&&...) {
            if (auto self = weak.lock()) self->commitAction();
        }));
    // orderInfo has to be set before the view loads, since the models are built from it only here.
    // Without it the list is left as it is.
    if (orderInfo) commentModels = KXCommentModel::modelsWithOrderInfo(*orderInfo);
    keyboardHandler = KXKeyboardHandler::createWithDelegateView(weakSelf<KXCommentAddViewController>(), view());
    keyboardHandler->tapToDismiss = true;
    tableView->reloadData();
}

void KXCommentAddViewController::viewDidAppear(bool animated) {
    KXMallViewBaseController::viewDidAppear(animated);
    // Listening is limited to the time the screen is visible, so a keyboard opened on a screen
    // above does not scroll this table. The handler comes from viewDidLoad and is used unchecked.
    keyboardHandler->startListen();
}

void KXCommentAddViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // Going back off the navigation stack: a commit on its way ends without showing anything here.
    auto nav = navigationController();
    bool stacked = false;
    if (nav)
        for (const auto& vc : nav->viewControllers()) stacked |= vc.get() == this;
    // A picker or another screen placed on top leaves this controller in the stack, so the commit
    // and its hub go on as before.
    if (stacked) return;
    // Only what is shown stops here: isLoading stays set, and updateWithResultError reads left_ to
    // skip toasts, hub and pop.
    left_ = true;
    if (isLoading) KXLoadHubView::dismiss();
}

void KXCommentAddViewController::viewDidDisappear(bool animated) {
    KXMallViewBaseController::viewDidDisappear(animated);
    keyboardHandler->stopListen();
}

// ---- rows ----

KXCommentAddViewController::Row KXCommentAddViewController::rowKind(const KXCommentModel& m, int row) const {
    // Value 1 is a product awaiting its first comment, with goods, stars, text and photos in fixed
    // order. The range check sends any other row to None.
    if (m.evaluable == 1) {
        static constexpr Row rows[] = {Row::Goods, Row::Levels, Row::Text, Row::Photos};
        return row >= 0 && row < 4 ? rows[row] : Row::None;
    }
    if (m.evaluable == 2) {
        // The row of earlier pictures exists only if there are some, which moves the text row: row
        // 2 without pictures, row 3 with them. numberOfRowsInSection must use the same test,
        // giving 3 or 4 rows, or the text field would be cut off.
        bool pictures = !commentAddPictureDictionaries(m).empty();
        if (row == 0) return Row::Goods;
        if (row == 1) return Row::Earlier;
        if (row == 2) return pictures ? Row::EarlierPhotos : Row::Text;
        if (row == 3 && pictures) return Row::Text;
    }
    return Row::None;
}

int KXCommentAddViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || section >= static_cast<int>(commentModels.size())) return 0;
    const auto& m = *commentModels[static_cast<size_t>(section)];
    if (m.evaluable == 1) return 4;
    if (m.evaluable == 2) return commentAddPictureDictionaries(m).empty() ? 3 : 4;
    return 0;
}

double KXCommentAddViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    // Indexes without a check, relying on numberOfRowsInSection to give no rows to a section
    // outside commentModels. cellForRowAtIndexPath does the same.
    const auto& m = *commentModels[static_cast<size_t>(ip.section)];
    switch (rowKind(m, ip.row)) {
        case Row::Goods:
            return 90;
        case Row::Levels:
            return 120;
        case Row::Text:
            return 95;
        case Row::Photos:
            return 120;
        case Row::Earlier:
            // The one height that depends on content: it is worked out from the same preComment
            // text that the cell is given later.
            return EarlierCommentCell::heightFor(m.preComment);
        case Row::EarlierPhotos:
            return 70;
        case Row::None:
            return 0;
    }
    return 0;
}

std::shared_ptr<ui::View> KXCommentAddViewController::viewForHeaderInSection(ui::TableView&, int) {
    auto strip = ui::ImageView::create(gfx::imageNamed("ticket_bg_gray_g5").stretchable(2, 2));
    strip->setFrame({0, 0, view()->bounds().width(), 10});
    return strip;
}

std::shared_ptr<ui::TableViewCell> KXCommentAddViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    const auto& model = commentModels[static_cast<size_t>(ip.section)];
    auto me = weakSelf<KXCommentAddViewController>();
    // Each row kind has its own reuse identifier, so a dequeued cell comes from the same kind.
    // Delegate and content are set on reused cells too, since those last showed another product.
    switch (rowKind(*model, ip.row)) {
        case Row::Goods: {
            auto cell = std::dynamic_pointer_cast<KXAddCommentsGoodsCell>(table.dequeueReusableCell("goods"));
            if (!cell) cell = KXAddCommentsGoodsCell::create("goods");
            cell->setGoodsInfo(model->goods);
            return cell;
        }
        case Row::Levels: {
            auto cell = std::dynamic_pointer_cast<KXAddCommentsLevelCell>(table.dequeueReusableCell("levels"));
            if (!cell) cell = KXAddCommentsLevelCell::create("levels");
            cell->delegate = me;
            cell->setCommentModel(model);
            return cell;
        }
        case Row::Text: {
            auto cell = std::dynamic_pointer_cast<KXAddCommentsDescCell>(table.dequeueReusableCell("text"));
            if (!cell) cell = KXAddCommentsDescCell::create("text");
            cell->delegate = me;
            cell->setCommentModel(model);
            return cell;
        }
        case Row::Photos: {
            auto cell = std::dynamic_pointer_cast<KXAddCommentsPhotoCell>(table.dequeueReusableCell("photos"));
            if (!cell) cell = KXAddCommentsPhotoCell::create("photos");
            cell->delegate = me;
            cell->setEnable(true);
            // This cell gets the list of photos, not the model, so adding or deleting a photo has
            // to be followed by a reload, as both handlers below do.
            cell->setPhotos(model->photos);
            return cell;
        }
        case Row::Earlier: {
            auto cell = std::dynamic_pointer_cast<EarlierCommentCell>(table.dequeueReusableCell("earlier"));
            if (!cell) cell = EarlierCommentCell::create("earlier");
            cell->setComment(model->preComment, model->creatTime);
            return cell;
        }
        case Row::EarlierPhotos: {
            auto cell = std::dynamic_pointer_cast<EarlierPhotosCell>(table.dequeueReusableCell("earlierPhotos"));
            if (!cell) cell = EarlierPhotosCell::create("earlierPhotos");
            cell->setPhotos(commentAddPictureDictionaries(*model));
            return cell;
        }
        case Row::None:
            break;
    }
    return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "none");
}

// Looks up the cell's section at the moment of the call, because a reused cell may stand for a
// different product than before. Returns null for a cell the table does not place, and callers
// must check for it.
std::shared_ptr<KXCommentModel> KXCommentAddViewController::modelOfCell(ui::TableViewCell& cell) {
    auto ip = tableView->indexPathForCell(&cell);
    if (!ip || ip->section < 0 || ip->section >= static_cast<int>(commentModels.size())) return nullptr;
    return commentModels[static_cast<size_t>(ip->section)];
}

void KXCommentAddViewController::levelCellDidGetDescriptionLevel(KXAddCommentsLevelCell& cell, int64_t level) {
    if (auto m = modelOfCell(cell)) m->desctiptionLevel = level;
}
void KXCommentAddViewController::levelCellDidGetServiceLevel(KXAddCommentsLevelCell& cell, int64_t level) {
    if (auto m = modelOfCell(cell)) m->serviceLevel = level;
}
void KXCommentAddViewController::levelCellDidGetDeliverLevel(KXAddCommentsLevelCell& cell, int64_t level) {
    if (auto m = modelOfCell(cell)) m->deliverLevel = level;
}

void KXCommentAddViewController::descCellDidBeginEditing(KXAddCommentsDescCell& cell) {
    // Kept for keyboardChangeFrame, which needs to know which row to lift above the keyboard. Only
    // a weak reference is held, so the table remains free to drop the cell.
    activeCell = std::static_pointer_cast<ui::TableViewCell>(cell.self<ui::View>());
}

// ---- photos ----

void KXCommentAddViewController::photoCellDidClickAddPhoto(KXAddCommentsPhotoCell& cell) {
    // The picture arrives long after this tap, when the cell may already show another product, so
    // the model is remembered instead of the cell.
    editingModel = modelOfCell(cell);
    auto sheet = ui::ActionSheet::createWith("", {}, std::string("取消"), std::nullopt, {"拍照", "相册"});
    sheet->completion = [weak = weakSelf<KXCommentAddViewController>()](ui::ActionSheet& s, int index) {
        auto self = weak.lock();
        if (!self) return;
        if (index == s.cancelButtonIndex) {
            self->editingModel.reset();
            return;
        }
        auto source = s.buttonTitleAtIndex(index) == "拍照" ? sdk::ImagePickerSourceType::Camera
                                                            : sdk::ImagePickerSourceType::PhotoLibrary;
        if (!sdk::ImagePicker::isSourceTypeAvailable(source)) return;
        pickFullImage(source, false, self->picker, [weak](std::optional<gfx::Image> image) {
            auto me = weak.lock();
            if (!me) return;
            // Without an image, as after a cancelled pick, nothing is added, but the remembered
            // model is still cleared below. The model may also have gone in the meantime, hence
            // the lock.
            if (image)
                if (auto model = me->editingModel.lock()) model->photos.emplace_back(*image);
            me->tableView->reloadData();
            me->editingModel.reset();
        });
    };
    sheet->showInView(view());
}

void KXCommentAddViewController::photoCellDidClickDeletePhotoWithIndex(KXAddCommentsPhotoCell& cell, int index) {
    auto model = modelOfCell(cell);
    // The index comes from the cell and may be out of date: with three photos 0 to 2 are accepted
    // and 3 is ignored. The reload follows in either case and brings the cell back in line with
    // the model.
    if (model && index >= 0 && index < static_cast<int>(model->photos.size()))
        model->photos.erase(model->photos.begin() + index);
    tableView->reloadData();
}

// ---- keyboard ----

void KXCommentAddViewController::keyboardChangeFrame(const gfx::Rect& frame) {
    // Without a row that has just begun editing there is nothing to lift, so the table keeps its
    // place.
    auto cell = activeCell.lock();
    if (!cell) return;
    // The inner bracket is the room between the row's lower edge and the table's. With a table 554
    // high scrolled by 100 and a row ending at 500, the edge shows at 400 and leaves 154. A
    // keyboard of 258 gives 258 - 44 - 154 = 60, so the offset goes from 100 to 160. A result of
    // zero or less means the row is clear already.
    const double bottom = cell->frame().maxY();
    const double overlap =
        frame.height() - 44 - (tableView->bounds().height() - (bottom - tableView->contentOffset().y));
    if (overlap > 0) tableView->setContentOffsetAnimated({0, tableView->contentOffset().y + overlap}, true);
    // Cleared after one use, so further frame changes of the same keyboard do not scroll again
    // until another row starts editing.
    activeCell.reset();
}

void KXCommentAddViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

// ---- commit ----

void KXCommentAddViewController::commitAction() {
    if (isLoading) return;
    isLoading = true;
    view()->endEditing(true);
    KXLoadHubView::show();
    // Both are reset before sendRequest, which can reach updateWithResultError within the same
    // call and would otherwise work on the previous commit's values.
    allStored_ = true;
    commitIdx = 0;
    sendRequest();
}

void KXCommentAddViewController::sendRequest() {
    // Also catches an order without products: it counts as one failed step, after which the index
    // is past the end and the commit finishes as not stored.
    if (commitIdx < 0 || commitIdx >= static_cast<int64_t>(commentModels.size()))
        return updateWithResultError(false, std::nullopt);
    const auto& model = commentModels[static_cast<size_t>(commitIdx)];
    // A model that cannot be sent is counted as failed without a request, and the walk goes on to
    // the next product. One such product is therefore enough to make the final answer false.
    if (!model->canApply()) return updateWithResultError(false, std::nullopt);
    commentRequest = KXMallGoodsCommentRequest::requestWithCommentModel(*model);
    // The order code comes from the order shown here and replaces whatever the request took from
    // the model.
    if (orderInfo) commentRequest->orderCode = orderInfo->orderCode;
    sendBusy(
        commentRequest, self(), nullptr,
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            updateWithResultError(result.response && result.response->status == 200, error);
        },
        BusyOptions{false});
    // A request ended without its block (signed in elsewhere, not a paid member) ends the commit too.
    auto inner = commentRequest->endedSilently;
    // Set after sendBusy, and it wraps the handler found there instead of replacing it, so that
    // one still runs first.
    commentRequest->endedSilently = [inner, weak = weakSelf<KXCommentAddViewController>()](SilentEnd why,
                                                                                           int64_t status) {
        if (inner) inner(why, status);
        auto self = weak.lock();
        // Does nothing when the controller is gone or the commit is already over, so a late call
        // cannot disturb the state.
        if (!self || !self->isLoading) return;
        // Drops the remaining products and frees the buttons for a new attempt. The form stays
        // open, and addCommentCallback is not called on this way out.
        self->commitIdx = -1;
        self->isLoading = false;
        if (why != SilentEnd::CentrallyHandled) KXLoadHubView::dismiss();
    };
}

void KXCommentAddViewController::updateWithResultError(bool result, const std::optional<fnd::Error>& error) {
    // Moves on before anything else, so the index already names the next product when sendRequest
    // is called. With three products and the second one failing, it goes 0, 1, 2, 3; all three are
    // tried and allStored_ ends false.
    ++commitIdx;
    // Only ever lowered during a commit; a later success does not make up for an earlier failure.
    if (!result) allStored_ = false;
    // Shown once per product, not once per commit. An error's own domain text takes precedence
    // over the general wording.
    if (!left_) ui::Hud::showToast(error ? error->domain : result ? "评价成功" : "评价失败");
    // Starts the next request only after the previous one has ended, so commentRequest stands for
    // the single one in progress, the one the destructor cancels.
    if (commitIdx < static_cast<int64_t>(commentModels.size())) return sendRequest();
    commitIdx = -1;
    if (!left_) KXLoadHubView::dismiss();
    // Cleared before the callback runs, so the opener is told of a commit that is already
    // finished.
    isLoading = false;
    // The opener hears whether every product's comment was stored.
    if (addCommentCallback) addCommentCallback(allStored_);
    // Left already: the screen below is the member's now, and stays.
    if (left_) return;
    // Reached after failures too: once every product has been tried the form closes, and only the
    // callback's value tells the outcomes apart.
    if (auto nav = navigationController()) nav->popViewController(true);
}
