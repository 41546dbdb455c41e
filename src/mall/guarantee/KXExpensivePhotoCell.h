/*
 * Declares the photo cell and its delegate. The cell only displays a copy of the photo list, and
 * the delegate, which owns the real one, answers requests to add or delete.
 */
#pragma once
#include <memory>
#include <vector>

#include "kit/loading/KXBaseLineCell.h"
#include "kit/widgets/KXPhotoControl.h"

class KXExpensivePhotoCell;

class KXExpensivePhotoCellDelegate {
public:
    virtual ~KXExpensivePhotoCellDelegate() = default;
    virtual void photoCellDidClickAddPhoto(KXExpensivePhotoCell& cell) {}
    virtual void photoCellDidClickDeletePhotoWithIndex(KXExpensivePhotoCell& cell, int index) {}
};

// The claim form's pictures: one row of slots, the photos first, then one empty slot to add with.
class KXExpensivePhotoCell : public KXBaseLineCell {
public:
    // Also the limit on photos per claim: the form's pick handler tests against it.
    static constexpr int kSlots = 4;

    explicit KXExpensivePhotoCell(std::string reuseIdentifier);
    // Connects the slots' actions, which the constructor alone does not do.
    static std::shared_ptr<KXExpensivePhotoCell> create(std::string reuseIdentifier);

    std::vector<std::shared_ptr<KXPhotoControl>> photoControls;
    std::vector<gfx::Image> photos;
    bool enable = true;
    std::weak_ptr<KXExpensivePhotoCellDelegate> delegate;

    void setPhotos(const std::vector<gfx::Image>& list);
    void setEnable(bool e);
    void imgBtnAction(KXPhotoControl& slot);
    void delBtnAction(KXPhotoControl& slot);
};
