#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HttpKit/Local/BusinessdetailInfo.h"
#include "HttpKit/Local/CommentInfo.h"
#include "local/common/BaseCell.h"

namespace ui {
class Button;
class ImageView;
class Label;
class StarRatingView;
class View;
}  // namespace ui

class CommentCellDeleagate {
public:
    virtual ~CommentCellDeleagate() = default;
    virtual void commentImageClick(const std::shared_ptr<CommentInfo>& comment, int64_t index) = 0;
};

// One merchant comment: circular portrait, masked author, stars, date, text, up to six photos in
// three columns, and in the comment list the praise ("有用") button with its count.
class CommentCell : public BaseCell {
public:
    // Made through here so the photo taps and the praise button reach the cell.
    static std::shared_ptr<CommentCell> create(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                               std::string reuseIdentifier = "");
    static constexpr int kMaxPhotos = 6;
    using PraisedBlock = std::function<void(const std::shared_ptr<CommentInfo>&, const std::shared_ptr<ui::Button>&)>;

    explicit CommentCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                         std::string reuseIdentifier = "");

    std::shared_ptr<ui::ImageView> headImage;
    std::shared_ptr<ui::Label> nameLabel, timeLabel, contentLabel;
    std::shared_ptr<ui::StarRatingView> starView;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::Button> praiseBtn;
    std::weak_ptr<CommentCellDeleagate> delegate;
    PraisedBlock praisedBlock;
    std::shared_ptr<CommentInfo> tmpCommentInfo;
    std::vector<std::shared_ptr<CommentPhotoInfo>> tmpPhotoArray;
    std::string contentString;
    std::shared_ptr<ui::View> imageBgView;  // only while the record has photos
    std::array<std::shared_ptr<ui::ImageView>, kMaxPhotos> imagevs;

    // The side of a photo thumbnail: 65, 80 or 95 by the screen's height.
    static double photoSide();
    // The author's name with its last four characters replaced by "****"; a shorter name is
    // hidden whole.
    static std::string maskedName(const std::string& name);

    void bindDataWithCommentView(const std::shared_ptr<CommentInfo>& comment);
    void bindData(const std::shared_ptr<BusinessdetailInfo>& merchant);
    void bindDataWithNoCommnet();
    void loadImage();
    void imagedidTap(int64_t tag);
    void PraiseClick(ui::Button& button);
    double cellHeight() const;

    void setPraisedBlock(PraisedBlock block) { praisedBlock = std::move(block); }
    void setDelegate(std::weak_ptr<CommentCellDeleagate> d) { delegate = std::move(d); }

    void layoutSubviews() override;

private:
    void wire();
    void makeConstraints();
    void bindComment(const std::shared_ptr<CommentInfo>& comment, bool withPraise);
    void showParts(bool shown);
};
