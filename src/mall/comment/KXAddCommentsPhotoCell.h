/*
 * Declares a table cell that shows the photos picked for a comment and tells a delegate when the
 * member wants to add one or delete the one at an index.
 */
#pragma once
#include <any>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kit/widgets/KXPhotoControl.h"
#include "platform/ui/TableViewCell.h"

class KXAddCommentsPhotoCell;

class KXAddCommentsPhotoCellDelegate {
public:
    virtual ~KXAddCommentsPhotoCellDelegate() = default;
    virtual void photoCellDidClickAddPhoto(KXAddCommentsPhotoCell& cell) {}
    virtual void photoCellDidClickDeletePhotoWithIndex(KXAddCommentsPhotoCell& cell, int index) {}
};

// Three photo slots of a first comment: pictures (or picture addresses) first, then empty slots.
class KXAddCommentsPhotoCell : public ui::TableViewCell {
public:
    static constexpr int kSlots = 3;
    explicit KXAddCommentsPhotoCell(std::string reuseIdentifier);
    static std::shared_ptr<KXAddCommentsPhotoCell> create(std::string reuseIdentifier);
    std::weak_ptr<KXAddCommentsPhotoCellDelegate> delegate;
    // An entry is shown if it holds a gfx::Image or a std::string address. Entries beyond kSlots
    // are kept here but have no slot to appear in.
    std::vector<std::any> photos;
    // Change it through setEnable(), which also passes the value to the slots; writing the field
    // alone leaves them as they were.
    bool enable = true;
    std::array<std::shared_ptr<KXPhotoControl>, kSlots> imgBtns;
    void setPhotos(const std::vector<std::any>& list);
    void setEnable(bool e);
};
