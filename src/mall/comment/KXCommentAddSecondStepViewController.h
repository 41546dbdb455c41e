#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXCommentAddOneStepModel.h"
#include "HttpKit/Product/KXGetGoodsCommentReq.h"
#include "HttpKit/Product/KXMallGoodsCommentRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/GWPhotoBrowserViewController.h"
#include "mall/aftersale/KXMallGetEvidencePictureCell.h"
#include "mall/comment/KXCommentAddSecondStepFooterView.h"
#include "mall/comment/KXCommentAddSecondStepHeaderSecondView.h"
#include "mall/comment/KXCommentAddSecondStepHeaderView.h"
#include "platform/ui/TableView.h"

namespace sdk {
class ImagePicker;
}
namespace ui {
class Button;
}

// "发表评价" / "追加评价": the comment on one bought product (three scores, 200 characters, up to five
// photos, anonymous) or a follow-up to it.
class KXCommentAddSecondStepViewController : public KXMallViewBaseController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public CommentAddSecondStepHeaderViewDelegate,
                                             public commitDelegate,
                                             public KXMallGetEvidencePictureCellDelegate,
                                             public KXAfterSaleDeletePhotoDelegate {
    FND_CREATE(KXCommentAddSecondStepViewController)
public:
    static constexpr size_t kMaxPhotos = 5;

    ~KXCommentAddSecondStepViewController() override;

    std::shared_ptr<KXCommentAddOneStepModel> infoModel;
    void setInfoModel(const std::shared_ptr<KXCommentAddOneStepModel>& model);
    bool isReply = false;
    std::shared_ptr<ui::Button> commitBtn;
    std::vector<std::shared_ptr<ui::Button>> picData;  // element 0 the camera tile
    std::shared_ptr<std::vector<gfx::Image>> picOriginalData = std::make_shared<std::vector<gfx::Image>>();
    std::shared_ptr<KXMallGoodsCommentRequest> commentReq;
    std::shared_ptr<KXGetGoodsCommentReq> getCommentReq;
    int64_t pageNo = 1, pageSize = 20;
    std::optional<std::string> commentId;
    std::vector<std::shared_ptr<KXGetCommentModel>> dataList;
    std::vector<std::string> imageList;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXCommentAddSecondStepHeaderView> header;
    std::shared_ptr<KXCommentAddSecondStepHeaderSecondView> secondHeader;
    std::shared_ptr<KXCommentAddSecondStepFooterView> footer;
    std::shared_ptr<sdk::ImagePicker> picker;
    bool isSubmitting = false;
    // Told when a submission ends, whether the comment was stored; also once the member has left
    // the form, whose post then ends without showing anything of the form.
    std::function<void(bool stored)> commentEnded;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void getCommentData();
    void commitComment();
    // The submit button takes touches (black title) only while the form is complete.
    void setCommitEnabled(bool enabled);

    void toChangeBtnState(bool complete) override { setCommitEnabled(complete); }
    void changeBtnState(bool complete) override { setCommitEnabled(complete); }
    void toUpContentViewFrame() override;
    void toDownContentViewFrame() override;
    void getPicFromCamera() override;
    void getPicFromPhotoAlbum() override;
    void jumpToBrowserFromIndex(unsigned index) override;
    void updatePicData(std::vector<gfx::Image>& photos) override;
    // A picked picture: kept while fewer than five are.
    void addPicture(const gfx::Image& image);

    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return isReply ? 0 : 15; }
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

private:
    const std::shared_ptr<ui::Button>& cameraTile();
    std::shared_ptr<ui::Button> photoTile(const gfx::Image& image);
    void showEarlierComment(const KXGetCommentModel& model);
    void finishSubmission(bool success);
    std::shared_ptr<ui::Button> cameraTile_;
    bool left_ = false;  // taken off the navigation stack
};
