#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/ui/Button.h"

namespace ui {
class TapGestureRecognizer;
class GestureRecognizer;
}  // namespace ui

class KXMallGetEvidencePictureCellDelegate {
public:
    virtual ~KXMallGetEvidencePictureCellDelegate() = default;
    virtual void getPicFromCamera() {}
    virtual void getPicFromPhotoAlbum() {}
    // The grid position of the touched photo (0 for the newest).
    virtual void jumpToBrowserFromIndex(unsigned index) {}
};

// Photo evidence as a grid of square thumbnails, four to a row: an editing grid over the owner's
// buttons (element 0 the add-photo button, hidden once five photos are there; newest first), or
// a read-only grid over picture addresses that zoom when tapped.
class KXMallGetEvidencePictureCell : public KXBaseLineCell {
public:
    static std::shared_ptr<KXMallGetEvidencePictureCell> create(
        const std::string& reuseIdentifier = "MallGetEvidencePicture") {
        return std::make_shared<KXMallGetEvidencePictureCell>(reuseIdentifier);
    }
    explicit KXMallGetEvidencePictureCell(const std::string& reuseIdentifier);

    std::optional<std::vector<std::shared_ptr<ui::Button>>> picData;
    std::shared_ptr<const std::vector<std::string>> imgsUrlList;
    std::weak_ptr<KXMallGetEvidencePictureCellDelegate> delegate;
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;  // kept for the owner

    void setPicData(const std::vector<std::shared_ptr<ui::Button>>& buttons);
    void setImgsUrlList(const std::shared_ptr<const std::vector<std::string>>& urls);
    void openCamera();
    void openCameraAction(ui::Button&);
    void openPhotoAlbum();
    void browseImage(ui::Button& button);
    void ZoomPicture(ui::GestureRecognizer& tap);

    // The frame of grid position p for the main screen's width.
    static gfx::Rect gridFrame(size_t position);
    // How many times the grid was rebuilt (a same list leaves it).
    int rebuilds = 0;

private:
    void rebuildEditingGrid();
    void rebuildReadOnlyGrid();
};
