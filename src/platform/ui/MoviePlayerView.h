#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace fnd {
class Timer;
}
namespace net {
class HttpTask;
}

namespace ui {

class ImageView;

enum class PlaybackState { Stopped, Playing, Paused };
enum class PlaybackFinishReason { PlaybackEnded = 0, PlaybackError = 1, UserExited = 2 };

// Posted with the player view as object and {"reason": PlaybackFinishReason as a number} when a
// playback ends: the clip ran out, it could not be loaded or played, or the member closed it.
inline constexpr const char* kMoviePlayerPlaybackDidFinishNotification = "MoviePlayerPlaybackDidFinishNotification";

// A stand-in for the platform's movie player: it loads a Motion-JPEG clip (a multipart reply of
// JPEG frames) from an address and shows its frames one after another on the loop clock,
// reporting the start, the progress and the end.
class MoviePlayerView : public View {
    FND_CREATE(MoviePlayerView)
public:
    explicit MoviePlayerView(const gfx::Rect& frame = {});
    ~MoviePlayerView() override;

    const std::string& contentURL() const { return url_; }
    void setContentURL(const std::string& url);
    // Seconds each frame stays on screen.
    double frameInterval = 0.5;

    void play();
    // Ends the playback as the member's close does (finished, reason UserExited).
    void stop();
    PlaybackState playbackState() const { return state_; }
    // Seconds played and the clip's length (0 until it has loaded).
    double currentPlaybackTime() const;
    double duration() const;
    size_t frameCount() const { return frames_.size(); }
    size_t currentFrame() const { return index_; }
    const std::shared_ptr<ImageView>& frameView() const { return frameView_; }

    std::function<void()> onStart;                   // the first frame is on screen
    std::function<void(double seconds)> onProgress;  // after each frame

    void layoutSubviews() override;

private:
    void loaded(const std::string& body, const std::string& contentType);
    void showFrame(size_t index);
    void tick();
    void finish(PlaybackFinishReason reason);
    std::string url_;
    PlaybackState state_ = PlaybackState::Stopped;
    std::vector<gfx::Image> frames_;
    size_t index_ = 0;
    bool finished_ = false;
    std::shared_ptr<ImageView> frameView_;
    std::shared_ptr<fnd::Timer> timer_;
    std::shared_ptr<net::HttpTask> task_;
};

// The JPEG frames of a multipart clip: the parts between boundaries, each decoded.
std::vector<gfx::Image> motionJpegFrames(const std::string& body, const std::string& contentType);

}  // namespace ui
