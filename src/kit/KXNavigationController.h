#pragma once
#include <memory>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/gfx/PackedImage.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"

namespace ui {
class ImageView;
class PanGestureRecognizer;
}  // namespace ui

// Optional source of the screenshots taken at each push.
class RWBaseNavViewControllerDelegate {
public:
    virtual ~RWBaseNavViewControllerDelegate() = default;
    // Drawn over `reuse` where it can (see ui::View::snapshotImage).
    virtual gfx::Image captureScreen(gfx::Image&& reuse) = 0;
};

// The navigation controller of every tab and modal flow. Its own drag-back
// replaces the edge swipe: a screenshot of the screen below lies under the
// dragged screen, shrunk and darkened, and a release past 50 pt pops.
class KXNavigationController : public ui::NavigationController, public ui::GestureRecognizerDelegate {
    FND_CREATE(KXNavigationController)
public:
    static constexpr double kPopDistance = 50;
    static constexpr double kDragWidth = 320;  // fixed, not the screen width

    KXNavigationController();
    ~KXNavigationController() override;
    static std::shared_ptr<KXNavigationController> createWithRootViewController(
        const std::shared_ptr<ui::ViewController>& root);

    // Packed: a deep stack would otherwise keep 2.8 MiB a screen for a drag that may never come.
    std::vector<gfx::PackedImage> screenShotsList;
    std::shared_ptr<ui::View> backgroundView;
    std::shared_ptr<ui::View> blackMask;
    std::shared_ptr<ui::ImageView> lastScreenShotView;
    gfx::Point startTouch;
    bool isMoving = false;
    bool canDragBack = true;
    bool isEnable = false;
    std::shared_ptr<ui::PanGestureRecognizer> recognizer;
    std::weak_ptr<RWBaseNavViewControllerDelegate> captrueDelegate;

    void viewDidLoad() override;
    void deletePanGestureRecognizer();
    void addPanGestureRecognizer();
    void setEnableSwip(bool enable);

    void pushViewController(const std::shared_ptr<ui::ViewController>& vc, bool animated,
                            Completion completion = nullptr) override;
    std::shared_ptr<ui::ViewController> popViewController(bool animated, Completion completion = nullptr) override;
    std::vector<std::shared_ptr<ui::ViewController>> popToRootViewController(bool animated,
                                                                             Completion completion = nullptr) override;
    std::vector<std::shared_ptr<ui::ViewController>> popToViewController(const ui::ViewController* vc, bool animated,
                                                                         Completion completion = nullptr) override;

    gfx::Image capture(gfx::Image&& reuse = {});
    void moveViewWithX(float x);
    // A screen about to show again takes back the pictures it let go of when it was covered.
    static void showAgain(const ui::ViewController* vc);

    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& g) override;
    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& g,
                                                        ui::GestureRecognizer& other) override;
    void paningGestureReceive(ui::GestureRecognizer& g);

private:
    void dropScreenshots(size_t count);
};
