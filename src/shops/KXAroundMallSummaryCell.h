#pragma once
#include <memory>

#include "kit/loading/KXBaseLineCell.h"

class KXQRCodeShop;
namespace ui {
class ImageView;
class Label;
}  // namespace ui

class KXAroundMallSummaryCellDelegate {
public:
    virtual ~KXAroundMallSummaryCellDelegate() = default;
    virtual void summaryCellDidClickPhoto() {}
    virtual void summaryCellDidClickBigPhoto() {}
};

// The head of a partner shop's detail: its first picture wide, the name on a dark band over it,
// and a small picture with the number of pictures; either picture opens the photo browser.
class KXAroundMallSummaryCell : public KXBaseLineCell {
public:
    static constexpr const char* kIdentifier = "summaryCell";
    explicit KXAroundMallSummaryCell(std::string reuseIdentifier = kIdentifier);
    static std::shared_ptr<KXAroundMallSummaryCell> create(std::string reuseIdentifier = kIdentifier);

    std::shared_ptr<ui::Label> nameLabel, photoCountLab;
    std::shared_ptr<ui::ImageView> photoView, bigPhotoView;
    std::shared_ptr<ui::View> blackView1, smallImgSuperView;
    std::weak_ptr<KXAroundMallSummaryCellDelegate> delegate;

    void setWithShopDetail(const std::shared_ptr<KXQRCodeShop>& shop);

private:
    void awakeFromNib();
};
