#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/CommentInfo.h"
#include "HttpKit/Local/PostCommentRequest.h"
#include "HttpKit/Local/QiNiuTokenRequest.h"
#include "local/common/BaseCell.h"
#include "local/merchant/CommentShareBase.h"
#include "platform/services/ImagePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace net {
class CloudUploadManager;
}
namespace ui {
class Button;
class Label;
class StarRatingView;
}  // namespace ui

// The comment's text row: a text view with its placeholder.
class PostCommentCell : public BaseCell {
    FND_CREATE(PostCommentCell)
public:
    explicit PostCommentCell(const std::string& reuseIdentifier = "CommentCell");
    std::shared_ptr<ui::TextView> textView;
    std::shared_ptr<ui::Label> placeholder;
    // The placeholder shows while the text is empty.
    void textChanged();
};

// "评价&分享" after a paid local order: stars, a text of at most 255 characters and up to 6 photos.
// The photos go to the cloud store first, each under a key of its own (the member and a random part);
// only when every one is stored does the comment go to the merchant host with their keys. On success
// the rate-and-share page follows and the order lists are told to refresh.
class PostCommentViewController : public CommentShareBase,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TextViewDelegate,
                                  public ui::GestureRecognizerDelegate {
    FND_CREATE(PostCommentViewController)
public:
    static constexpr size_t kMaxTextLength = 255;  // UTF-16 units

    PostCommentViewController();
    ~PostCommentViewController() override;

    std::string orderId;
    double starValue = 5.0;
    std::shared_ptr<CommentInfo> curPost;
    std::shared_ptr<ui::TableView> baseTableView;
    std::shared_ptr<ui::Button> commitButton;
    std::shared_ptr<ui::StarRatingView> starView;
    std::shared_ptr<PostCommentRequest> postCommentRequest;
    std::shared_ptr<QiNiuTokenRequest> qiNiuTokenRequest;
    std::vector<std::string> imageKeyArray;
    std::vector<std::string> photosArray;
    std::optional<std::string> qiNiuToken;
    // True from a valid tap until the comment's answer or a failed upload: one submission at a time.
    bool submitting = false;
    std::vector<std::shared_ptr<net::CloudUploadManager>> uploads;
    std::shared_ptr<sdk::ImagePicker> picker;

    // The header's amount: "￥12.50", "30现金券", both joined by " + ", or "没有金额哦".
    static std::string amountText(const std::string& money, const std::string& coupon);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void willMoveToParentViewController(ui::ViewController* parent) override;
    // The keyboard's tap: it takes only touches on a row's own content; any other touch closes the
    // keyboard and goes on to what was touched.
    void tap(ui::GestureRecognizer&) {}
    bool gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;
    void getTokenForQiNiu();
    void commitBtnClick(ui::Button&);
    // The text as it will be sent: trimmed of blanks and line breaks at both ends.
    std::string commentText() const;
    // The upload's bytes: JPEG at quality 1.0, encoded once more at 1024000 / size when above 1000 KB.
    static std::string uploadData(const gfx::Image& image);
    // The quality of that second encoding for a first one of length bytes; nothing at 1000 KB or less.
    static std::optional<double> reencodingQuality(size_t length);
    // "userComment_<member>_image<i>_<yyyyMMddHHmmss>_<random>".
    static std::string imageKey(const std::string& member, size_t index);
    void bindImageData();
    void showPhotoSources();
    void actionSheetDidDismissWithButtonIndex(int index);
    void addPickedImage(const gfx::Image& image);

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 40; }
    double heightForFooterInSection(ui::TableView&, int) override { return 120; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override { return shareFooter(120); }
    void textViewDidChange(ui::TextView&) override;
    // The text row, once the table made it.
    const std::shared_ptr<PostCommentCell>& textCell() const { return textCell_; }

private:
    void startUploads();
    void uploadFinished(uint64_t generation, bool stored);
    void failSubmission(const std::string& message);
    void showUploadHub();
    void hideUploadHub();
    void sendComment();
    std::shared_ptr<PostCommentCell> textCell_;
    uint64_t submission_ = 0;
    size_t uploadsLeft_ = 0;
    bool uploadFailed_ = false;
    // The loading indicator of the token and photo stage is up (the comment's own is sendBusy's).
    bool uploadHub_ = false;
};
