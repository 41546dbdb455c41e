#pragma once
#include <memory>

#include "platform/gfx/Color.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class PanGestureRecognizer;
}  // namespace ui

// A side panel that slides in from the right edge over a blurred, darkened picture of the screen
// behind it. Its view covers the screen it is added to; the panel itself is contentView, 280/320
// of the screen's width. A tap left of the panel or a sideways drag closes it. Subclasses fill
// contentView and hear sidebarDidShown after sliding in and didHide after sliding out.
class SidebarViewController : public ui::ViewController {
public:
    static constexpr double kSlideSeconds = 0.3;

    std::shared_ptr<ui::View> contentView;
    bool isShow = false;

    void setBgColor(const gfx::Color& color);
    // Slides the panel in when it is out of sight, else out.
    void showHideSidebar();
    void autoShowHideSidebar();
    double contentWidth() const;

    virtual void sidebarDidShown() {}
    virtual void didHide() {}

    void loadView() override;

protected:
    std::shared_ptr<ui::ImageView> snapshotView_;

private:
    void takeSnapshot();
    void placeContent(bool shown);
    std::shared_ptr<ui::Button> outside_;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    int slides_ = 0;  // slides started; a finished slide reports only when it is the latest
};
