/*
 * Runs the form for a comment on one bought product, either a first comment or, with isReply set,
 * a follow-up to an earlier one. setInfoModel settles which before the view loads, and viewDidLoad
 * then builds either header and footer or secondHeader. The headers' delegate calls switch the
 * submit button on and off. Photos are kept twice: picOriginalData has the full images for the
 * post, picData the tiles for the single table cell, camera tile first. commitComment gathers the
 * input into a fresh request, whose end goes to commentEnded and then to the form, if it is still
 * open.
 */
#include "mall/comment/KXCommentAddSecondStepViewController.h"

#include <algorithm>

#include "core/KXAnalyticsBaseReq.h"
#include "core/KXAnalyticsManager.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "mall/comment/PhotoPick.h"
#include "mall/guarantee/KXExpensiveResultView.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"

namespace {
constexpr const char* kSecondStepPage = "PageKXCommentAddSecondStepViewController";
// Used both to dequeue and to create the picture cell. The two must agree, or a cell put up for
// reuse would not be found again.
constexpr const char* kSecondStepPictureCellId = "MallGetEvidencePicture";
}  // namespace

KXCommentAddSecondStepViewController::~KXCommentAddSecondStepViewController() {
    // A post on its way is not cut off: it ends on its own and tells the opener (commitComment).
    if (getCommentReq) getCommentReq->cancel();
    // pickFullImage is handed this member, which is what lets the form close a picker that is
    // still up when the form goes away.
    if (picker) picker->dismiss();
}

// Has to run before viewDidLoad, which builds the header views by isReply. Later code dereferences
// whichever header isReply names without a check, so changing the mode on a loaded form would
// reach a null one. A null model means a first comment.
void KXCommentAddSecondStepViewController::setInfoModel(const std::shared_ptr<KXCommentAddOneStepModel>& model) {
    infoModel = model;
    isReply = model && model->isEvaluable == 2;
}

void KXCommentAddSecondStepViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(237, 237, 237));
    setView(v);
    tableView =
        ui::TableView::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64}, ui::TableViewStyle::Grouped);
    tableView->setDataSource(weakSelf<KXCommentAddSecondStepViewController>());
    tableView->setDelegate(weakSelf<KXCommentAddSecondStepViewController>());
    v->addSubview(tableView);
}

void KXCommentAddSecondStepViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = kSecondStepPage;
    pageNo = 1;
    pageSize = 20;
    setTitle(isReply ? "追加评价" : "发表评价");
    commitBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    commitBtn->setFrame({0, 0, 40, 20});
    commitBtn->setTitleForState("提交", ui::ControlStateBit::Normal);
    commitBtn->titleLabel()->setFont(gfx::Font::system(14));
    commitBtn->testId = "comment-commit";
    // The button belongs to this controller, so its handler holds the controller weakly; a strong
    // capture would keep both alive in a cycle.
    commitBtn->addTarget(
        weakSelf<KXCommentAddSecondStepViewController>(),
        [weak = weakSelf<KXCommentAddSecondStepViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->commitComment();
        },
        ui::ControlEvent::TouchDown);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(commitBtn));
    // The form starts incomplete, and a header's delegate call is what turns the button on. The
    // button must exist by now, because setCommitEnabled does nothing without it.
    setCommitEnabled(false);
    if (isReply) {
        secondHeader = KXCommentAddSecondStepHeaderSecondView::initMyNib();
        secondHeader->delegate = weakSelf<KXCommentAddSecondStepViewController>();
        tableView->setTableHeaderView(secondHeader);
        tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
        // Comes last in this branch: the answer is written into secondHeader, which is then given
        // to the table again, so both must be in place.
        getCommentData();
    } else {
        header = KXCommentAddSecondStepHeaderView::initMyNib();
        header->delegate = weakSelf<KXCommentAddSecondStepViewController>();
        tableView->setTableHeaderView(header);
        footer = KXCommentAddSecondStepFooterView::initMyNib();
        tableView->setTableFooterView(footer);
    }
    // The grid starts with one entry, so with the full five photos it holds six. addPicture
    // appends behind this tile and updatePicData rebuilds the list with it in front.
    picData = {cameraTile()};
}

void KXCommentAddSecondStepViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    // Going away off the navigation stack (back), not under a screen pushed or presented on it.
    auto nav = navigationController();
    bool stacked = false;
    if (nav)
        for (const auto& vc : nav->viewControllers()) stacked |= vc.get() == this;
    // Nothing clears left_ again. The end of a post reads it to choose between the result banner
    // with its way back and a plain toast. Having no navigation controller counts as having left.
    if (!stacked) left_ = true;
}

// Blocks touches through userInteractionEnabled and leaves the control's state alone, which is why
// both colours are set for the Normal state. A call before viewDidLoad has made the button is
// ignored.
void KXCommentAddSecondStepViewController::setCommitEnabled(bool enabled) {
    if (!commitBtn) return;
    commitBtn->userInteractionEnabled = enabled;
    commitBtn->setTitleColorForState(enabled ? gfx::Color::black() : gfx::Color::gray(), ui::ControlStateBit::Normal);
}

// Made on first use and kept, so each rebuild of picData puts the same button in front instead of
// a new one.
const std::shared_ptr<ui::Button>& KXCommentAddSecondStepViewController::cameraTile() {
    if (!cameraTile_) {
        cameraTile_ = ui::Button::createWithType(ui::ButtonType::Custom);
        cameraTile_->setBackgroundImageForState(gfx::imageNamed("mall_afterSaleCamera"), ui::ControlStateBit::Normal);
        cameraTile_->testId = "comment-camera";
    }
    return cameraTile_;
}

std::shared_ptr<ui::Button> KXCommentAddSecondStepViewController::photoTile(const gfx::Image& image) {
    auto tile = ui::Button::createWithType(ui::ButtonType::Custom);
    tile->setBackgroundImageForState(image, ui::ControlStateBit::Normal);
    return tile;
}

// ---- the earlier comment ----

void KXCommentAddSecondStepViewController::getCommentData() {
    if (!getCommentReq) getCommentReq = KXGetGoodsCommentReq::create();
    // The request object is reused between calls, so a run still going is stopped and its old
    // dictionary dropped before the fields are filled again.
    getCommentReq->cancel();
    getCommentReq->jsonDictionary.reset();
    getCommentReq->pageNo = std::to_string(pageNo);
    getCommentReq->pageSize = std::to_string(pageSize);
    getCommentReq->orderCode = infoModel ? infoModel->orderCode : std::nullopt;
    getCommentReq->productSkuCode = infoModel ? infoModel->productSKUCode : std::nullopt;
    sendBusy(getCommentReq, self(), nullptr, [this](const RequestResult& result, const std::optional<fnd::Error>&) {
        auto reply = result.as<KXGetCommentResponse>();
        // An answer of another type, or none, leaves an empty list; the loop then finds nothing
        // and the header stays as it was built.
        dataList = reply ? reply->dataList : std::vector<std::shared_ptr<KXGetCommentModel>>{};
        // The answer may list several products of the order. The first entry with this form's
        // product code wins and the rest are ignored.
        for (const auto& model : dataList)
            if (model && infoModel && model->productCode == infoModel->productCode) {
                showEarlierComment(*model);
                break;
            }
    });
}

// Fills the follow-up form from the earlier comment. The text goes in first, because the header's
// new height is measured from the label that shows it.
void KXCommentAddSecondStepViewController::showEarlierComment(const KXGetCommentModel& model) {
    secondHeader->setEarlierComment(model.commentMessage.value_or(""));
    const std::optional<std::string>* scores[3] = {&model.productScore, &model.serviceScore, &model.deliveryScore};
    // Rows 0, 1 and 2 take the product, service and delivery scores in that order. A missing score
    // is read as an empty text, and max keeps a negative number from reaching the star rows.
    for (int r = 0; r < 3; ++r) secondHeader->rows.light(r, std::max(0, fnd::intValue(scores[r]->value_or(""))));
    imageList = model.imageList;
    gfx::Rect f = secondHeader->frame();
    // The header ends 15 below the comment label: a label whose lower edge is at 180 gives a
    // height of 195. It is set as the table's header again afterwards so that the table lays out
    // with the new height.
    secondHeader->setFrame({f.x(), f.y(), f.width(), secondHeader->commentLabel->frame().maxY() + 15});
    tableView->setTableHeaderView(secondHeader);
    // commitComment sends this as rltId, which ties the follow-up to the comment it answers.
    commentId = model.commentId;
    tableView->reloadData();
}

// ---- photos ----

void KXCommentAddSecondStepViewController::getPicFromCamera() {
    view()->endEditing(true);
    auto sheet = ui::ActionSheet::createWith("", {}, std::string("取消"), std::nullopt, {"照相机", "相册"});
    sheet->completion = [weak = weakSelf<KXCommentAddSecondStepViewController>()](ui::ActionSheet& s, int index) {
        auto self = weak.lock();
        if (!self || index == s.cancelButtonIndex) return;
        // The choice is told apart by its title, so this text must stay equal to the one in the
        // sheet's list above. Any other button that is not cancel means the camera.
        if (s.buttonTitleAtIndex(index) == "相册") return self->getPicFromPhotoAlbum();
        if (!sdk::ImagePicker::isSourceTypeAvailable(sdk::ImagePickerSourceType::Camera)) return;
        pickFullImage(sdk::ImagePickerSourceType::Camera, true, self->picker, [weak](std::optional<gfx::Image> image) {
            if (auto me = weak.lock(); me && image) me->addPicture(*image);
        });
    };
    sheet->showInView(view());
}

void KXCommentAddSecondStepViewController::getPicFromPhotoAlbum() {
    if (!sdk::ImagePicker::isSourceTypeAvailable(sdk::ImagePickerSourceType::SavedPhotosAlbum)) return;
    pickFullImage(sdk::ImagePickerSourceType::SavedPhotosAlbum, true, picker,
                  [weak = weakSelf<KXCommentAddSecondStepViewController>()](std::optional<gfx::Image> image) {
                      if (auto me = weak.lock(); me && image) me->addPicture(*image);
                  });
}

// Takes a picture into both lists, the full image for the post and a small tile for the grid.
// Beyond kMaxPhotos it returns before touching either, so the two stay in step.
void KXCommentAddSecondStepViewController::addPicture(const gfx::Image& image) {
    if (picOriginalData->size() >= kMaxPhotos) return;
    picOriginalData->push_back(image);
    const double side = KXMallGetEvidencePictureCell::gridFrame(0).width();
    const gfx::Size size = image.size();
    // The smaller ratio wins, so the whole picture fits the square tile and keeps its proportions.
    // With a side of 75, an image of 3000 by 4000 gives 0.025 and 0.01875, hence a thumbnail of
    // 56.25 by 75. The max with 1.0 prevents a division by zero for an empty image.
    const double fit = std::min(side / std::max(1.0, size.width), side / std::max(1.0, size.height));
    gfx::Image thumb = image.scaledTo({size.width * fit, size.height * fit});
    // When scaling yields no image, the tile shows the full one instead of staying blank.
    picData.push_back(photoTile(thumb.isNull() ? image : thumb));
    tableView->reloadData();
}

void KXCommentAddSecondStepViewController::jumpToBrowserFromIndex(unsigned index) {
    auto browser = GWPhotoBrowserViewController::create();
    // Hands over the shared pointer to the list of full images, the same list commitComment posts
    // from. Changes come back through updatePicData.
    browser->setPicData(picOriginalData);
    browser->delegate = weakSelf<KXCommentAddSecondStepViewController>();
    browser->index = static_cast<unsigned>(index);
    auto nav = ui::NavigationController::createWithRoot<ui::NavigationController>(browser);
    presentViewController(nav, true);
}

// Rebuilds the tiles from the photos the browser passes back. It only renews picData, not
// picOriginalData, and draws the full images without the scaling done in addPicture.
void KXCommentAddSecondStepViewController::updatePicData(std::vector<gfx::Image>& photos) {
    std::vector<std::shared_ptr<ui::Button>> tiles{cameraTile()};
    for (const auto& image : photos) tiles.push_back(photoTile(image));
    picData = tiles;
    tableView->reloadData();
}

// ---- table ----

std::shared_ptr<ui::TableViewCell> KXCommentAddSecondStepViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                               const ui::IndexPath&) {
    auto cell =
        std::dynamic_pointer_cast<KXMallGetEvidencePictureCell>(table.dequeueReusableCell(kSecondStepPictureCellId));
    if (!cell) cell = KXMallGetEvidencePictureCell::create(kSecondStepPictureCellId);
    cell->delegate = weakSelf<KXCommentAddSecondStepViewController>();
    // A follow-up shows the earlier comment's picture addresses, a first comment the tiles being
    // collected. The addresses are copied into a new list, so a later change of imageList needs a
    // reload to show.
    if (isReply)
        cell->setImgsUrlList(std::make_shared<const std::vector<std::string>>(imageList));
    else
        cell->setPicData(picData);
    return cell;
}

double KXCommentAddSecondStepViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // Rows of four tiles with the grid's gap around each row.
    const size_t entries = isReply ? imageList.size() : picData.size();
    const gfx::Rect first = KXMallGetEvidencePictureCell::gridFrame(0);
    // Adding 3 before the whole-number division rounds up: 4 entries make 1 row, 5 make 2, none
    // make 0. Six entries thus need 2 tile heights and 3 gaps; an empty follow-up keeps a single
    // gap.
    const double rows = static_cast<double>((entries + 3) / 4);
    return (rows + 1) * first.x() + rows * first.height();
}

void KXCommentAddSecondStepViewController::scrollViewWillBeginDragging(ui::ScrollView&) { view()->endEditing(true); }

void KXCommentAddSecondStepViewController::toUpContentViewFrame() {
    tableView->setContentOffsetAnimated({0, 150}, true);
}

void KXCommentAddSecondStepViewController::toDownContentViewFrame() {
    tableView->setContentOffsetAnimated({0, 0}, true);
}

// ---- submitting ----

void KXCommentAddSecondStepViewController::commitComment() {
    // A submission on its way is not sent twice.
    if (isSubmitting) return;
    view()->endEditing(true);
    if (!commentReq) commentReq = KXMallGoodsCommentRequest::create();
    commentReq->cancel();
    // Each submission fills a new request, so no field of an earlier attempt, such as scores or
    // photos, can linger in it.
    auto req = KXMallGoodsCommentRequest::create();
    if (isReply) {
        req->isReplyComment = "1";
        req->comment = secondHeader->commentTextView->text();
        req->rltId = commentId;
        req->orderCode = infoModel ? infoModel->orderCode : std::nullopt;
    } else {
        req->orderCode = infoModel ? infoModel->orderCode : std::nullopt;
        req->productCode = infoModel ? infoModel->productCode : std::nullopt;
        req->productSkuCode = infoModel ? infoModel->productSKUCode : std::nullopt;
        req->isReplyComment = "0";
        req->productScore = std::to_string(header->descStarNumber);
        req->serviceScore = std::to_string(header->seviceStarNumber);
        req->deliveryScore = std::to_string(header->speedStarNumber);
        req->comment = header->descTextView->text();
        req->isAnonymous = footer->isAnonymousSwitch->isOn() ? "1" : "0";
        req->uploadfile = *picOriginalData;
    }
    commentReq = req;
    // The post outlives the form when the member goes back while it uploads: what ends it holds
    // the form only weakly and owns what it reports.
    struct Post {
        std::weak_ptr<KXCommentAddSecondStepViewController> form;
        std::function<void(bool)> ended;
        std::shared_ptr<KXCommentItem> item;  // the scores for the analytics, a first comment only
    };
    auto post = std::make_shared<Post>();
    post->form = weakSelf<KXCommentAddSecondStepViewController>();
    // Copied now, so the opener still gets its answer when the form has been destroyed before the
    // post ends.
    post->ended = commentEnded;
    if (!isReply) {
        post->item = KXCommentItem::create();
        post->item->item_code = infoModel ? infoModel->productCode : std::nullopt;
        post->item->sku_code = infoModel ? infoModel->productSKUCode : std::nullopt;
        // The scores are taken from the request, not from the header again, so the analytics carry
        // the same values as the post.
        post->item->description_score = req->productScore;
        post->item->service_score = req->serviceScore;
        post->item->delivery_score = req->deliveryScore;
    }
    sendBusy(
        commentReq, post,
        [weak = post->form](bool busy) {
            // This flag is the guard at the top of commitComment; it follows the busy state, so a
            // new attempt is possible once the post is over.
            if (auto self = weak.lock()) self->isSubmitting = busy;
        },
        [post](const RequestResult& result, const std::optional<fnd::Error>&) {
            // Only a response with status 200 counts as stored. A missing response or any other
            // status is reported as a failure.
            const bool stored = result.response && result.response->status == 200;
            if (post->item) KXAnalyticsManager::create()->commentEventWith({post->item});
            if (post->ended) post->ended(stored);
            auto form = post->form.lock();
            // The opener has been told by now, whatever became of the form. The form itself must
            // both still exist and still be on the stack to show the banner.
            if (form && !form->left_) {
                form->finishSubmission(stored);
                return;
            }
            // The member has left the form: nothing of it comes back on screen but a word.
            ui::Hud::showToast(stored ? "评价成功" : "评价失败");
        },
        BusyOptions{false});
}

void KXCommentAddSecondStepViewController::finishSubmission(bool success) {
    auto banner = KXExpensiveResultView::instance();
    banner->setSuccess(success);
    // After a failure the form stays open with its input, so the member can submit again.
    if (!success) {
        banner->showWithDurationCompletionHanlder(2.0, nullptr);
        return;
    }
    banner->showWithDurationCompletionHanlder(2.0, [weak = weakSelf<KXCommentAddSecondStepViewController>()] {
        auto self = weak.lock();
        // The two seconds of the banner leave time to go back by hand; a form that is gone or has
        // no navigation controller by then moves nothing.
        auto nav = self ? self->navigationController() : nullptr;
        if (!nav) return;
        // Back to the third screen (the order detail on the usual roads); with fewer screens below,
        // one screen back.
        const auto& stack = nav->viewControllers();
        // With five screens the form is at index 4 and the pop lands on index 2. With exactly
        // three, index 2 is the form itself, hence the test for more than three.
        if (stack.size() > 3)
            nav->popToViewController(stack[2].get(), true);
        else
            nav->popViewController(true);
    });
}
