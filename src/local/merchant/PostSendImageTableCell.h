#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/Local/CommentInfo.h"
#include "HttpKit/Local/TweetImage.h"
#include "local/common/BaseCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// One tile of the comment's photo grid: a photo with its delete badge, or (no photo) the add tile.
class postSendImageCell : public ui::View {
public:
    explicit postSendImageCell(const gfx::Rect& frame);
    static gfx::Size ccellSize();

    std::shared_ptr<ui::ImageView> imgView;
    std::shared_ptr<ui::Button> deleteBtn;  // made the first time the tile shows a photo
    std::shared_ptr<ui::Button> tapArea;
    std::shared_ptr<TweetImage> curTweetImg;
    std::function<void(const std::shared_ptr<TweetImage>&)> deleteTweetImageBlock;

    void setCurTweetImg(const std::shared_ptr<TweetImage>& image);
    void deleteBtnClicked(ui::Button&);
};

// The comment form's photo row: the attached photos four to a row, each with a delete badge, and an
// add tile after them. The add tile asks the form for a photo while fewer than 6 are attached.
class PostSendImageTableCell : public BaseCell {
    FND_CREATE(PostSendImageTableCell)
public:
    static constexpr size_t kMaxPhotos = 6;
    explicit PostSendImageTableCell(const std::string& reuseIdentifier = "PostSendImageTableCell");

    std::shared_ptr<ui::View> mediaView;
    std::shared_ptr<CommentInfo> curPost;
    std::function<void()> callBack;
    std::vector<std::shared_ptr<postSendImageCell>> tiles;

    void setCallBack(std::function<void()> block) { callBack = std::move(block); }
    void loadMediaView(const std::shared_ptr<CommentInfo>& post);
    // rows × (S + 10) + 8 for a comment record with n photos (rows for n + 1 tiles); 8 otherwise.
    static double cellHeightWithObj(const CommentInfo* post);
    // The tile at index was tapped.
    void didSelectItemAtIndex(size_t index);

private:
    void reloadTiles();
};
