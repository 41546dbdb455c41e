#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace fnd {
class Timer;
}
namespace gfx {
class Context;
}
class TileFallView;

// Draws the frames of a transition from a picture of the screen.
class TileFallViewDelegate {
public:
    virtual ~TileFallViewDelegate() = default;
    // Once, when the view is made.
    virtual void setupTransition(TileFallView& view) = 0;
    // One frame into ctx (the drawing size in pixels); false when the transition is over.
    virtual bool drawTransitionFrameWithTextureFromTextureTo(gfx::Context& ctx, const gfx::Image& from,
                                                             const gfx::Image& to) = 0;
    virtual void transitionEnded() {}
    // A delegate that can move a frame on without drawing it, and draw where it stands, answers
    // true here: the view then draws only the frames that are shown, not one for every tick.
    virtual bool movesWithoutDrawing() const { return false; }
    // One frame on, nothing drawn; false when the transition is over.
    virtual bool advanceTransitionFrame() { return false; }
    // The frame where the transition stands, as drawTransitionFrame... draws it.
    virtual void drawCurrentTransitionFrame(gfx::Context& ctx, const gfx::Image& from, const gfx::Image& to) {}
};

// The launch transition: the launch picture, drawn on our own canvas each
// frame from a timer of the run loop, with the transition sound. Removes
// itself when its delegate answers that the transition is over. With a
// delegate that moves without drawing, a tick only moves the transition on and
// the frame is drawn when the view is (a headless start draws none of them).
class TileFallView : public ui::View {
    FND_CREATE(TileFallView)
public:
    TileFallView(const gfx::Rect& frame, std::shared_ptr<TileFallViewDelegate> delegate);
    ~TileFallView() override;
    // Nothing when the drawing surface cannot be made (an empty frame).
    static std::shared_ptr<TileFallView> createWithFrameDelegate(const gfx::Rect& frame,
                                                                 std::shared_ptr<TileFallViewDelegate> delegate);
    // The launch picture name for a screen height in points.
    static const char* launchImageName(double screenHeight);
    // The texture side for a drawing size in pixels: 512, doubled while smaller than a side.
    static int textureSideFor(gfx::Size pixels);

    std::shared_ptr<TileFallViewDelegate> delegate;
    bool isAnimating() const { return animating_; }
    bool displayLinkSupported = true;
    int64_t transitionFrameInterval() const { return frameInterval_; }
    void setTransitionFrameInterval(int64_t n);
    gfx::Size size;  // drawing size in pixels
    int maxTextureSize = 512;
    float clearColor[4] = {0, 0, 0, 0};
    unsigned sound = 0;
    // The launch picture is made when the transition is first drawn.
    gfx::Image textureFromView, textureToView;
    int framesDrawn = 0;  // frames the transition has moved on

    void startTransition();
    void stopTransition();
    void drawView();
    bool render();
    void setClearColorRedGreenBlueAlpha(float r, float g, float b, float a);
    // A picture of view as it is drawn now, at the screen's scale.
    static gfx::Image imageWithView(const ui::View& view);
    // The picture to transition to: view as it is drawn now, at this view's drawing size.
    void prepareTextureTo(const ui::View& view);
    // The app resigns active: the surface goes, the transition ends and the view leaves.
    void handleWillResign();

    void draw(gfx::Context& ctx, const gfx::Rect& rect) override;

private:
    void endTransition();
    void prepareTextureFrom();
    // The transition's current frame drawn into frame_.
    void paintFrame(const std::function<bool(gfx::Context&)>& drawDelegate);
    bool ended_ = false;
    bool frameStale_ = false;  // moved on since frame_ was drawn
    int64_t frameInterval_ = 1;
    bool animating_ = false;
    bool resigned_ = false;
    std::shared_ptr<fnd::Timer> timer_;
    gfx::Image frame_;
};

// The tiles of the launch picture fall away: 4 columns by 6 rows, the lowest
// row first, one more tile starting in about half the frames, each falling
// tile 10 % faster every frame, done when all have fallen 3 units (half
// screen heights), that is beyond the screen.
class TileTransition : public TileFallViewDelegate {
public:
    static constexpr int kColumns = 4, kRows = 6;
    explicit TileTransition(std::optional<unsigned> seed = std::nullopt);

    void setupTransition(TileFallView& view) override;
    bool drawTransitionFrameWithTextureFromTextureTo(gfx::Context& ctx, const gfx::Image& from,
                                                     const gfx::Image& to) override;
    void transitionEnded() override { ended = true; }
    bool movesWithoutDrawing() const override { return true; }
    bool advanceTransitionFrame() override;
    void drawCurrentTransitionFrame(gfx::Context& ctx, const gfx::Image& from, const gfx::Image& to) override;

    struct Tile {
        double offset = 0;    // units fallen
        double velocity = 0;  // units per frame; 0 until it starts
        bool started = false;
    };
    std::vector<Tile> tiles;  // row-major, row 0 at the top
    gfx::Size pixels;
    bool ended = false;

private:
    std::mt19937 random_;
};
