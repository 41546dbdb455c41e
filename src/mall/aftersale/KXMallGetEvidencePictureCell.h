#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

class KXMallGetEvidencePictureCellDelegate {
public:
    virtual ~KXMallGetEvidencePictureCellDelegate() = default;
    virtual void getPicFromCamera() {}
    virtual void getPicFromPhotoAlbum() {}
    virtual void jumpToBrowserFromIndex(size_t index) {}
};

// The photo grid of an evidence or comment form: photo tiles newest first, the camera tile after
// them, four a row; or, read-only, pictures by address.
class KXMallGetEvidencePictureCell : public ui::TableViewCell {
public:
    using Tiles = std::vector<std::shared_ptr<ui::Button>>;

    explicit KXMallGetEvidencePictureCell(std::string reuseIdentifier);
    static std::shared_ptr<KXMallGetEvidencePictureCell> create(std::string reuseIdentifier) {
        return std::make_shared<KXMallGetEvidencePictureCell>(std::move(reuseIdentifier));
    }

    // Element 0 is the camera tile; it hides once six entries (five photos) are there.
    std::shared_ptr<const Tiles> picData() const { return picData_; }
    void setPicData(const std::shared_ptr<const Tiles>& tiles);
    const std::vector<std::string>& imgsUrlList() const { return imgsUrlList_; }
    void setImgsUrlList(const std::vector<std::string>& urls);
    std::weak_ptr<KXMallGetEvidencePictureCellDelegate> delegate;

    static double tileSide();
    static double gap();
    // The row's height for that many entries (the camera tile counts).
    static double heightForEntries(size_t entries);
    // Where the entry at this position of the grid stands.
    static gfx::Rect tileFrame(size_t position);

    std::vector<std::shared_ptr<ui::ImageView>> urlViews;

private:
    void clearTiles();
    std::shared_ptr<const Tiles> picData_;
    std::vector<std::string> imgsUrlList_;
};
