/*
 * Drops the launch picture off the screen in 24 tiles, uncovering the views beneath. A repeating
 * timer calls drawView, which has render take one step and ends the transition once the delegate
 * answers false. With TileTransition a tick only moves the tile offsets and marks the frame stale,
 * and draw paints it later; a delegate whose movesWithoutDrawing is false paints in the tick
 * itself. A finished transition and an app that resigns active leave the same way, through
 * endTransition.
 */
#include "shell/TileFallView.h"

#include <algorithm>
#include <cmath>

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "platform/foundation/AppFolders.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/gfx/Redraw.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Application.h"

const char* TileFallView::launchImageName(double h) {
    if (h <= 480) return "LaunchImage";
    if (h <= 568) return "LaunchImage-568h";
    if (h <= 667) return "LaunchImage-800-667h";
    return "LaunchImage-800-Portrait-736h";
}

// Doubling gives a power of two that covers both sides: 640 x 1136 goes from 512 to 1024 to 2048.
int TileFallView::textureSideFor(gfx::Size pixels) {
    int side = 512;
    while (side < pixels.width || side < pixels.height) side *= 2;
    return side;
}

std::shared_ptr<TileFallView> TileFallView::createWithFrameDelegate(const gfx::Rect& frame,
                                                                    std::shared_ptr<TileFallViewDelegate> delegate) {
    // An empty frame or a missing delegate gives null, so the methods below call the delegate
    // without testing it.
    if (frame.width() <= 0 || frame.height() <= 0 || !delegate) return nullptr;
    auto view = std::make_shared<TileFallView>(frame, std::move(delegate));
    auto weak = std::weak_ptr<TileFallView>(view);
    fnd::NotificationCenter::defaultCenter().addObserver(view, ui::kApplicationWillResignActiveNotification,
                                                         [weak](const fnd::Notification&) {
                                                             if (auto v = weak.lock()) v->handleWillResign();
                                                         });
    // Comes last because a delegate may read size, which the constructor fills in.
    view->delegate->setupTransition(*view);
    return view;
}

TileFallView::TileFallView(const gfx::Rect& frame, std::shared_ptr<TileFallViewDelegate> d)
    : ui::View(frame), delegate(std::move(d)) {
    double scale = MainScreen::scale();
    size = gfx::Size{frame.width() * scale, frame.height() * scale};
    maxTextureSize = textureSideFor(size);
    userInteractionEnabled = false;
    // Not opaque, so the gaps left by fallen tiles can show what lies beneath.
    opaque = false;
}

// The launch picture at the drawing size. It is drawn for the transition alone (nothing else shows
// it), so it is not kept in the catalogue, and taken as it is when it has that size.
void TileFallView::prepareTextureFrom() {
    if (!textureFromView.isNull()) return;
    const gfx::Size points = bounds().size;
    const double scale = MainScreen::scale();
    gfx::Image launch = kitImageNotKept(launchImageName(MainScreen::bounds().height()));
    // A picture that differs in any of these points is redrawn at the exact size and scale; a
    // missing one leaves the redraw nothing to paint.
    if (!launch.isNull() && launch.size() == points && launch.scale() == scale && !launch.isStretchable() &&
        !launch.isTemplate())
        textureFromView = std::move(launch);
    else
        textureFromView = gfx::Image::draw(points, scale, [&](gfx::Context& ctx) {
            if (!launch.isNull()) ctx.drawImage(launch, gfx::Rect{0, 0, points.width, points.height});
        });
}

gfx::Image TileFallView::imageWithView(const ui::View& view) { return view.snapshotImage(MainScreen::scale()); }

void TileFallView::prepareTextureTo(const ui::View& view) {
    gfx::Image shot = imageWithView(view);
    const gfx::Size points = bounds().size;
    // Stretches the snapshot to this view's bounds, whatever the size of the view it came from.
    textureToView = gfx::Image::draw(points, MainScreen::scale(), [&](gfx::Context& ctx) {
        if (!shot.isNull()) ctx.drawImage(shot, gfx::Rect{0, 0, points.width, points.height});
    });
}

TileFallView::~TileFallView() {
    if (timer_) timer_->invalidate();
    fnd::NotificationCenter::defaultCenter().removeObserver(this);
}

void TileFallView::setTransitionFrameInterval(int64_t n) {
    if (n < 1) return;
    frameInterval_ = n;
    if (animating_) {
        // A running timer keeps the interval it was made with, so it is replaced. The stop must
        // come first, because startTransition makes no new timer while animating_ is set.
        stopTransition();
        startTransition();
    }
}

void TileFallView::startTransition() {
    auto path = (fnd::AppFolders::resourceRoot() / "sound.wav").string();
    auto& sounds = sdk::SystemSound::shared();
    sound = sounds.createSound(path);
    if (sound) sounds.play(sound);
    if (animating_) return;
    auto weak = weakSelf<TileFallView>();
    // The interval counts sixtieths of a second: 1 ticks about every 0.017 s, 2 every 0.033 s. The
    // view owns the timer, so a strong capture here would form a cycle.
    timer_ = fnd::Timer::scheduled(static_cast<double>(frameInterval_) / 60.0, true, [weak](fnd::Timer&) {
        if (auto v = weak.lock()) v->drawView();
    });
    animating_ = true;
}

void TileFallView::stopTransition() {
    if (!animating_) return;
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    animating_ = false;
}

void TileFallView::drawView() {
    if (resigned_) return;
    if (render()) return;
    endTransition();
}

void TileFallView::endTransition() {
    auto self = this->self<TileFallView>();  // the view may leave its superview below
    stopTransition();
    // A finish followed by a resign can come through here twice; the flag keeps transitionEnded to
    // one call.
    if (!ended_) {
        ended_ = true;
        delegate->transitionEnded();
    }
    removeFromSuperview();
}

bool TileFallView::render() {
    bool more = true;
    if (delegate->movesWithoutDrawing()) {
        more = delegate->advanceTransitionFrame();
        frameStale_ = true;
    } else {
        // paintFrame ignores what the block returns, so the delegate's answer travels out through
        // more.
        paintFrame([&](gfx::Context& ctx) {
            return more = delegate->drawTransitionFrameWithTextureFromTextureTo(ctx, textureFromView, textureToView);
        });
    }
    ++framesDrawn;
    setNeedsDisplay();
    return more;
}

void TileFallView::paintFrame(const std::function<bool(gfx::Context&)>& drawDelegate) {
    // Has to come before the drawing, since the blocks from render and draw hand textureFromView
    // to the delegate.
    prepareTextureFrom();
    // Each frame is drawn over the last one's pixels: one frame's bitmap for the whole transition.
    frame_ = gfx::redraw(std::move(frame_), bounds().size, MainScreen::scale(), [&](gfx::Context& ctx) {
        ctx.fillRect(bounds(), gfx::Color{clearColor[0], clearColor[1], clearColor[2], clearColor[3]});
        ctx.save();
        double s = MainScreen::scale();
        ctx.scaleBy(1 / s, 1 / s);  // the delegate draws in pixels
        drawDelegate(ctx);
        ctx.restore();
    });
}

void TileFallView::draw(gfx::Context& ctx, const gfx::Rect&) {
    if (frameStale_) {
        frameStale_ = false;
        paintFrame([&](gfx::Context& c) {
            delegate->drawCurrentTransitionFrame(c, textureFromView, textureToView);
            return true;
        });
    }
    // Until a first frame has been painted frame_ is null, and the whole launch picture is shown
    // instead.
    prepareTextureFrom();
    if (!frame_.isNull())
        ctx.drawImage(frame_, bounds());
    else if (!textureFromView.isNull())
        ctx.drawImage(textureFromView, bounds());
}

void TileFallView::setClearColorRedGreenBlueAlpha(float r, float g, float b, float a) {
    clearColor[0] = r;
    clearColor[1] = g;
    clearColor[2] = b;
    clearColor[3] = a;
    if (a > 0.9f) opaque = true;
}

void TileFallView::handleWillResign() {
    // The drawing surface is released and nothing more is drawn, so the transition ends here
    // instead of leaving a half-fallen picture over the tabs with its timer running.
    resigned_ = true;
    endTransition();
}

TileTransition::TileTransition(std::optional<unsigned> seed)
    // Seeded from the loop's clock: a run on the manual clock falls the same way every time.
    : random_(seed.value_or(static_cast<unsigned>(std::llround(fnd::RunLoop::main().now() * 1000) & 0xffffffff))) {}

// Must run before the first step, because the other methods index tiles without a size check.
void TileTransition::setupTransition(TileFallView& view) {
    pixels = view.size;
    tiles.assign(kColumns * kRows, Tile{});
}

bool TileTransition::drawTransitionFrameWithTextureFromTextureTo(gfx::Context& ctx, const gfx::Image& from,
                                                                 const gfx::Image& to) {
    bool more = advanceTransitionFrame();
    drawCurrentTransitionFrame(ctx, from, to);
    return more;
}

bool TileTransition::advanceTransitionFrame() {
    // Start one more tile of the lowest row that has not wholly started, in about half the frames.
    if (random_() % 2 == 0) {
        // A row is passed over once its four tiles have started, even while they still fall. Since
        // each tile follows the same speed curve, a lower tile stays ahead of the one above it and
        // they do not overlap. With no tile left waiting, nothing is started.
        for (int row = kRows - 1; row >= 0; --row) {
            std::vector<int> waiting;
            for (int c = 0; c < kColumns; ++c)
                if (!tiles[row * kColumns + c].started) waiting.push_back(c);
            if (waiting.empty()) continue;
            Tile& t = tiles[row * kColumns + waiting[random_() % waiting.size()]];
            t.started = true;
            t.velocity = 0.01;
            break;
        }
    }
    bool done = true;
    for (Tile& t : tiles) {
        if (t.started) {
            // The offset grows before the speed, so a new tile moves 0.01, then 0.011, then 0.0121
            // units. After n steps it has fallen 0.1 * (1.1^n - 1) units, which first passes 3 at
            // the 37th step.
            t.offset += t.velocity;
            t.velocity *= 1.1;
        }
        if (t.offset < 3) done = false;
    }
    return !done;
}

void TileTransition::drawCurrentTransitionFrame(gfx::Context& ctx, const gfx::Image& from, const gfx::Image&) {
    // At 640 x 1136 pixels a tile is 160 wide and about 189.3 high, and a unit is 568, so 3 units
    // are 1704 pixels.
    double tw = pixels.width / kColumns, th = pixels.height / kRows;
    double unit = pixels.height / 2;  // one unit is half the screen
    if (from.isNull()) return;
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns; ++c) {
            const Tile& t = tiles[row * kColumns + c];
            gfx::Rect dest{c * tw, row * th + t.offset * unit, tw, th};
            // The bottom row is out of sight after a third of a unit, the top row after 2.
            if (dest.y() >= pixels.height) continue;
            ctx.save();
            ctx.clipToRect(dest);
            // The whole picture shifts by the tile's fall and is clipped to the tile, so the tile
            // carries its own part along. Without the restore, the next tile would be clipped by
            // this one too.
            ctx.drawImage(from, gfx::Rect{0, t.offset * unit, pixels.width, pixels.height});
            ctx.restore();
        }
    }
}
