/*
 * Builds a movie screen on demand: the constructor only stores the address, and loadView makes the
 * player, so moviePlayer() returns null until the view has been loaded.
 */
#include "platform/ui/MoviePlayerViewController.h"

#include "platform/ui/Window.h"

namespace ui {

MoviePlayerViewController::MoviePlayerViewController(std::string contentURL) : url_(std::move(contentURL)) {}

void MoviePlayerViewController::loadView() {
    gfx::Rect screen{0, 0, Window::kSmallScreen.width, Window::kSmallScreen.height};
    auto v = View::create(screen);
    v->setBackgroundColor(gfx::Color::black());
    player_ = MoviePlayerView::create(screen);
    player_->setContentURL(url_);
    player_->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    v->addSubview(player_);
    setView(v);
}

}  // namespace ui
