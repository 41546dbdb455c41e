#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/PageDots.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// Five full-screen guide pictures shown on the first launch of a version;
// a button on the last one enters the app.
class KXGuideViewController : public ui::ViewController, public ui::ScrollViewDelegate {
    FND_CREATE(KXGuideViewController)
public:
    static constexpr int kPages = 5;
    KXGuideViewController() = default;

    std::shared_ptr<PageDots> pageControl;
    std::shared_ptr<ui::ScrollView> scrollView;

    // "guidanceNew" on screens taller than 480 points, else "guidanceNew_4s".
    static std::string pictureBase();

    void viewDidLoad() override;
    void setupScrollView();
    void setupPageControl();
    void setupLastImageView(const std::shared_ptr<ui::ImageView>& last);
    void scrollViewDidScroll(ui::ScrollView& sv) override;
    void start();

private:
    static std::string pictureName(int page);
    void showPicturesInView();
    std::vector<std::shared_ptr<ui::ImageView>> pages_;
    std::shared_ptr<ui::Button> enter_;  // on the last page; its picture drawn once that page shows
};
