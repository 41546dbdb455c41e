#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kit/widgets/KXPhotoControl.h"
#include "platform/ui/TableViewCell.h"

class KXGoodsRetPhotoCell;

// The photo row's half of the comment form's photo protocol, for this row.
class ReturnPhotoCellDelegate {
public:
    virtual ~ReturnPhotoCellDelegate() = default;
    virtual void photoCellDidClickAddPhoto(KXGoodsRetPhotoCell& cell) {}
    virtual void photoCellDidClickDeletePhotoWithIndex(KXGoodsRetPhotoCell& cell, int index) {}
};

// Three photo slots of the return form: picture i in slot i, the other slots empty.
class KXGoodsRetPhotoCell : public ui::TableViewCell {
public:
    static constexpr int kSlots = 3;
    explicit KXGoodsRetPhotoCell(std::string reuseIdentifier = "");
    static std::shared_ptr<KXGoodsRetPhotoCell> create(std::string reuseIdentifier = "");
    std::weak_ptr<ReturnPhotoCellDelegate> delegate;
    std::array<std::shared_ptr<KXPhotoControl>, kSlots> imgBtns;
    // Only fills the slots.
    void setPhotos(const std::vector<gfx::Image>& photos);
};
