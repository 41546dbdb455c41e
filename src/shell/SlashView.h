#pragma once
#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
}  // namespace ui

// Intro slides: three pictures that slowly shrink into view, one caption each, a progress bar and
// arrows that choose the direction of the next slide. One slide change after beginAnimate, then
// the view slides away. No screen shows it.
class SlashView : public ui::View {
    FND_CREATE(SlashView)
public:
    explicit SlashView(const gfx::Rect& frame);
    static std::shared_ptr<SlashView> createWithFrame(const gfx::Rect& frame);

    std::shared_ptr<ui::ImageView> imageView;
    int32_t index = 1;
    std::shared_ptr<ui::View> panelView, progressView;
    std::shared_ptr<ui::ImageView> progressImage;
    std::shared_ptr<ui::Button> leftButton, rightButton;
    std::shared_ptr<ui::ImageView> wordImageView;
    bool prev = false, next = true;
    bool is4InchScreen = false;

    void beginAnimate();
    void pauseAnimate();
    void resumeAnimate();
    void clickButton(ui::Button& button);
    // The scale animation ended; only a finished "ScaleTransform" turns the slide.
    void animationDidStopFinished(bool finished);

    static const char* slidePicture(int index, bool is4InchScreen);

private:
    gfx::Rect slideFrame() const;
    void build();
};
