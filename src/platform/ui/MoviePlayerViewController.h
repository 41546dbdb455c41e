#pragma once
#include <memory>
#include <string>

#include "platform/ui/MoviePlayerView.h"
#include "platform/ui/ViewController.h"

namespace ui {

// The platform's full-screen movie player screen: a black view with one player that plays the
// clip of its address. Presented over the current screen.
class MoviePlayerViewController : public ViewController {
    FND_CREATE(MoviePlayerViewController)
public:
    explicit MoviePlayerViewController(std::string contentURL);

    const std::shared_ptr<MoviePlayerView>& moviePlayer() const { return player_; }
    void loadView() override;

private:
    std::string url_;
    std::shared_ptr<MoviePlayerView> player_;
};

}  // namespace ui
