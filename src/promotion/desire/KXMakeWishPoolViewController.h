/*
 * Declares the parts of a form for making a wish: a header with two text views, a table cell of
 * photo buttons, and the page controller that keeps the photos, the field texts and the commit
 * request. The header and the cell report back through small delegate interfaces, and the
 * controller implements both. Each holds its delegate weakly, so the controller can own its views
 * without a cycle. The controller is also the photo browser's source, so one photo list can serve
 * the cell and the browser.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Wish/KXWishRequests.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/PhotoBrowser.h"
#include "platform/gfx/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace ui {
// Forward declarations are enough here, because the header holds just shared pointers to these
// types; a source file that calls into a button or label must include its full header.
class Button;
class Label;
}  // namespace ui
namespace sdk {
class ImagePicker;
}

class KXMakeWishHeaderViewDelegate {
public:
    virtual ~KXMakeWishHeaderViewDelegate() = default;
    // The body is empty rather than pure, so a class can take the interface without overriding it.
    virtual void confirmBtnSetting() {}
};

// The title (25 at most) and the description (200 at most), each with its placeholder and counter.
class KXMakeWishHeaderView : public ui::View, public ui::TextViewDelegate {
    FND_CREATE(KXMakeWishHeaderView)
public:
    explicit KXMakeWishHeaderView(const gfx::Rect& frame);
    void build();
    std::weak_ptr<KXMakeWishHeaderViewDelegate> delegate;
    std::shared_ptr<ui::TextView> nameTextView, descTextView;
    std::shared_ptr<ui::Label> namePlaceholder, descPlaceholder, nameCount, descCount;

    // These callbacks serve both text views, so an implementation has to tell nameTextView from
    // descTextView by the view passed in.
    bool textViewShouldChangeTextInRange(ui::TextView& view, ui::TextRange range, const std::string& text) override;
    void textViewDidChange(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
};

class KXMakeWishPoolThumbPhotosCellDelegate {
public:
    virtual ~KXMakeWishPoolThumbPhotosCellDelegate() = default;
    virtual void imageBtnSelected() {}
    // The slot tapped, 0 for the newest photo.
    virtual void photoBrowserAndPhotoIndex(size_t index) {}
};

// "照片": the photos newest first and the add button, three places at most.
class KXMakeWishPoolThumbPhotosCell : public ui::TableViewCell {
public:
    explicit KXMakeWishPoolThumbPhotosCell(std::string reuseIdentifier);
    static std::shared_ptr<KXMakeWishPoolThumbPhotosCell> create(std::string id) {
        return std::make_shared<KXMakeWishPoolThumbPhotosCell>(std::move(id));
    }
    std::weak_ptr<KXMakeWishPoolThumbPhotosCellDelegate> delegate;
    std::vector<std::shared_ptr<ui::Button>> imageBtns;  // tags 100 to 103
    size_t lastIndex = 0;
    void setImageToImageBtnWithImage(const std::vector<gfx::Image>& photos);
};

// "许愿池": the form that makes a wish with title, description, up to three photos and a contact.
class KXMakeWishPoolViewController : public KXMallViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public ui::TextFieldDelegate,
                                     public KXMakeWishHeaderViewDelegate,
                                     public KXMakeWishPoolThumbPhotosCellDelegate,
                                     public PhotoBrowserSource {
    FND_CREATE(KXMakeWishPoolViewController)
public:
    KXMakeWishPoolViewController();
    ~KXMakeWishPoolViewController() override;

    // With entry 0 in place the number of real photos is size() - 1, and slots run against
    // entries: with three photos, slot 0 is entry 3 and slot 2 is entry 1.
    std::vector<gfx::Image> photos;  // entry 0 the add button's picture, then the photos as added
    std::string nameTextFieldResult, phoneTextFieldResult;
    bool isLoading = false;
    // Both are unsigned, so going below 0 wraps to a huge index; compare before subtracting.
    size_t selectedPhotoIndex = 0, deletePhotoIndex = 0;
    std::shared_ptr<KXMakeWishCommitRequest> makeWishCommitReq;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXMakeWishHeaderView> headerView;
    std::shared_ptr<ui::TextField> nameField, phoneField;
    std::shared_ptr<ui::Button> confirmBtn;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void confirmBtnSetting() override;
    void imageBtnSelected() override;
    void photoBrowserAndPhotoIndex(size_t index) override;
    void confirmBtnDidClicked();
    void sendRequest();

    // One row whatever the section, and a fixed height of 140 below, so adding a photo changes
    // neither; a taller cell needs that height changed with it.
    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 140; }

    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldClear(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override;
    BrowserPhoto photoBrowserPhotoAtIndex(PhotoBrowser&, size_t index) override;

private:
    void storeFieldTexts();
    void openPicker(bool camera);
    void deleteShownPhoto(const std::shared_ptr<PhotoBrowser>& browser);
    // Held as a member so the picker stays alive after openPicker returns.
    std::shared_ptr<sdk::ImagePicker> picker_;
};
