#pragma once
#include <filesystem>
#include <memory>

#include "platform/ca/Render.h"
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

class ViewController;

// The root of a view tree and the screen it fills. Touch events enter here
// (sendEvent) and go to gesture recognizers first, then to the touched views.
class Window : public View {
    FND_CREATE(Window)
public:
    static constexpr gfx::Size kSmallScreen{320, 568};
    static constexpr gfx::Size kMediumScreen{375, 667};

    explicit Window(gfx::Size screenSize = kSmallScreen, double scale = 2);
    ~Window() override;

    gfx::Size screenSize() const { return bounds().size; }
    double scale() const { return scale_; }

    std::shared_ptr<ViewController> rootViewController() const { return root_; }
    void setRootViewController(const std::shared_ptr<ViewController>& vc);
    void makeKeyAndVisible();
    bool isKeyWindow() const;
    // The controller on top: the root's deepest presented controller.
    std::shared_ptr<ViewController> topViewController() const;

    // The status bar across the top while it is shown: its touches never reach the
    // app's views, and a tap on it scrolls the one scroll view that scrolls to top.
    static constexpr double kStatusBarHeight = 20;
    bool isOnStatusBar(gfx::Point windowPoint) const;
    void statusBarTapped();

    void sendEvent(Event& event);
    // A shake of the device: motion began and ended at the first responder,
    // or at the top screen when nothing is first responder.
    void sendShake();

    std::shared_ptr<Responder> nextResponder() const override { return nullptr; }
    void dispatchMemoryWarning();

    // The window's content at its scale (presentation values while animating).
    gfx::Image snapshot() const;
    // The same for a window on the desktop, repainted over the last frame only where layers in
    // view changed since it (frameChanges() says where); whole when asked. The caller lets the
    // frame go before the next one, or that one is drawn whole.
    gfx::Image drawFrame(bool whole = false) const;
    const std::vector<ca::FrameRenderer::PixelRect>& frameChanges() const { return frames_.changed(); }
    bool writePNG(const std::filesystem::path& path) const;

private:
    void deliverToRecognizers(Event& event);
    void deliverToViews(Event& event);
    std::shared_ptr<ViewController> root_;
    double scale_;
    mutable gfx::Image lastFrame_;
    mutable ca::FrameRenderer frames_;
};

}  // namespace ui
