/*
 * Puts a posted comment on a page of one table section: the first row type shows the text, the
 * second the photos, under a 40-point header and above a 130-point footer from CommentShareBase.
 * The posting form creates the page and fills its public fields before pushing it, so they must be
 * set before the view loads. Taps leave the photo cell through a callback, and the photo browser
 * then pulls its pictures back from the controller by count and index.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/TweetImage.h"
#include "kit/widgets/PhotoBrowser.h"
#include "local/common/BaseCell.h"
#include "local/merchant/CommentShareBase.h"
#include "platform/ui/TableView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The comment's text, three lines with "查看全部" when it is longer.
class GetCommentCell : public BaseCell {
    FND_CREATE(GetCommentCell)
public:
    explicit GetCommentCell(const std::string& reuseIdentifier = "CommentCell");
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::Label> commentLabel;
    std::shared_ptr<ui::Button> allButton;
    double labelHeight = 0;
    std::function<void(double)> buttonBlock;

    void setButtonBlock(std::function<void(double)> b) { buttonBlock = std::move(b); }
    void loadCommentLabelText(const std::optional<std::string>& text);
    // Static, so a row's height can be worked out before a cell exists; it takes the same optional
    // text as loadCommentLabelText, and the two have to be given the same value.
    static double cellHeightWithString(const std::optional<std::string>& text);
    void annButtonClick();
    void changeUI();

private:
    void layoutFolded(bool folded);
};

// The comment's photos, four to a row; a tap names the photo.
class GetImageTableCell : public BaseCell {
    FND_CREATE(GetImageTableCell)
public:
    explicit GetImageTableCell(const std::string& reuseIdentifier = "ImageCell");
    std::shared_ptr<ui::View> mediaView;
    std::vector<std::shared_ptr<TweetImage>> images;
    std::vector<std::shared_ptr<ui::Button>> tiles;
    // Hands over the photo list with the tapped index; the parameters match those of
    // commentImageClick.
    std::function<void(const std::vector<std::shared_ptr<TweetImage>>&, int64_t)> imageBlock;

    // Stores the list and nothing more: the tiles stay as they are until loadMediaView runs.
    void setImages(std::vector<std::shared_ptr<TweetImage>> list) { images = std::move(list); }
    void loadMediaView(const std::vector<std::shared_ptr<TweetImage>>& list);
    // Two rows of tiles always.
    static double cellHeightWithArr(const std::vector<std::shared_ptr<TweetImage>>& list);
    static double tileSide();
};

// "评价&分享" after a posted comment: what the member paid and wrote, and the share buttons. Back
// returns past the form to the order list the comment came from.
class GetCommentViewController : public CommentShareBase,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public PhotoBrowserSource {
    FND_CREATE(GetCommentViewController)
public:
    GetCommentViewController();
    ~GetCommentViewController() override;

    // Whole stars, cut from the form's floating rating: 4.0 arrives as 4.
    int64_t starNum = 0;
    // Arrives from the form already trimmed of blanks at both ends.
    std::string commentText;
    std::vector<std::shared_ptr<TweetImage>> images;
    double commentLabelHeight = 0;
    std::vector<BrowserPhoto> photos;
    std::shared_ptr<ui::TableView> baseTableView;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void backToRootViewController() override;
    void commentImageClick(const std::vector<std::shared_ptr<TweetImage>>& list, int64_t index);
    // The amount as it arrived: "￥12.5", "30现金券", "￥15 + 30现金券", "没有金额哦".
    static std::string amountText(const std::string& money, const std::string& coupon);

    // Read straight from photos, so that list has to stay unchanged while a browser is using this
    // source.
    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos.size(); }
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    // Fixed at two, so the photo row is asked for even when the comment has no photos.
    int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 40; }
    double heightForFooterInSection(ui::TableView&, int) override { return 130; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    // The 130 repeats heightForFooterInSection; change both together or the footer view no longer
    // fits its space.
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView&, int) override { return shareFooter(130); }
};
