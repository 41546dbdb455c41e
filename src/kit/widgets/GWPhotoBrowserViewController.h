#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Label;
class PageControl;
}  // namespace ui

class KXAfterSaleDeletePhotoDelegate {
public:
    virtual ~KXAfterSaleDeletePhotoDelegate() = default;
    virtual void updatePicData(std::vector<gfx::Image>& photos) {}
};

// A black full-screen pager over photos just picked or taken, with a delete
// confirmed by an action sheet. Presented inside its own navigation controller.
class GWPhotoBrowserViewController : public ui::ViewController, public ui::ScrollViewDelegate {
    FND_CREATE(GWPhotoBrowserViewController)
public:
    // The presenting screen's own list: deletions change it in place.
    std::shared_ptr<std::vector<gfx::Image>> picData();
    void setPicData(std::shared_ptr<std::vector<gfx::Image>> list) { picData_ = std::move(list); }
    std::weak_ptr<KXAfterSaleDeletePhotoDelegate> delegate;
    // Kept for the presenting screen; the pager opens on the first photo.
    unsigned index = 0;
    std::shared_ptr<ui::PageControl> pageControl;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Label> navTitle;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void back();
    void deletePhoto();
    void showNav();
    void scrollViewDidScroll(ui::ScrollView& s) override;

private:
    void setupScrollView();
    void setupPageControl();
    long count() { return static_cast<long>(picData()->size()); }
    void setTitleText(long page, long total);
    std::shared_ptr<std::vector<gfx::Image>> picData_;
    long currentPage_ = 0;
};
