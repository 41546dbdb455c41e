/*
 * Loads a multipart clip in one request, decodes its parts into images and steps through them with
 * one-shot timers. play() starts the request or, when frames are already there, shows the current
 * one. Each tick then reports progress and either shows the next frame or ends the playback.
 * Errors, the clip's end and stop() all meet in finish(), which takes effect once per view.
 */
#include "platform/ui/MoviePlayerView.h"

#include <cstdlib>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ImageView.h"

namespace ui {

namespace {

// Changes ASCII letters only and keeps the length, so offsets found in the result also fit the
// original string.
std::string playerLower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Searches a lowercase copy but cuts from the original, because the boundary's own case matters. A
// type ending in boundary="Abc"; x=1 gives Abc, and a type without a boundary gives an empty
// string.
std::string playerBoundary(const std::string& contentType) {
    auto at = playerLower(contentType).find("boundary=");
    if (at == std::string::npos) return {};
    std::string b = contentType.substr(at + 9);
    auto end = b.find(';');
    if (end != std::string::npos) b.resize(end);
    while (!b.empty() && (b.back() == ' ' || b.back() == '"')) b.pop_back();
    while (!b.empty() && (b.front() == ' ' || b.front() == '"')) b.erase(b.begin());
    return b;
}

}  // namespace

std::vector<gfx::Image> motionJpegFrames(const std::string& body, const std::string& contentType) {
    std::vector<gfx::Image> frames;
    std::string boundary = playerBoundary(contentType);
    if (boundary.empty()) return frames;
    const std::string mark = "--" + boundary;
    size_t at = body.find(mark);
    while (at != std::string::npos) {
        size_t headers = at + mark.size();
        if (body.compare(headers, 2, "--") == 0) break;  // the closing boundary
        size_t blank = body.find("\r\n\r\n", headers);
        // A part whose headers never end stops the parsing, and the frames found so far are kept.
        if (blank == std::string::npos) break;
        std::string head = playerLower(body.substr(headers, blank - headers));
        size_t start = blank + 4;
        size_t next = body.find(mark, start);
        size_t length = (next == std::string::npos ? body.size() : next) - start;
        // A stated length is used when it fits in the body. Otherwise the part runs to the next
        // boundary, and without the header the line breaks before that boundary are trimmed off.
        if (auto cl = head.find("content-length:"); cl != std::string::npos) {
            long n = std::atol(head.c_str() + cl + 15);
            if (n >= 0 && start + static_cast<size_t>(n) <= body.size()) length = static_cast<size_t>(n);
        } else {
            while (length > 0 && (body[start + length - 1] == '\n' || body[start + length - 1] == '\r')) --length;
        }
        gfx::Image frame = gfx::Image::decode(std::string_view(body).substr(start, length));
        // Parts that do not decode are skipped, so frame numbers count decoded images, not parts.
        if (!frame.isNull()) frames.push_back(frame);
        // Searches on from the frame's end, so bytes resembling the boundary inside a part of
        // stated length are passed over.
        at = body.find(mark, start + length);
    }
    return frames;
}

MoviePlayerView::MoviePlayerView(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(gfx::Color::black());
    setClipsToBounds(true);
    frameView_ = ImageView::create(bounds());
    frameView_->setContentMode(ContentMode::ScaleAspectFit);
    frameView_->autoresizingMask = Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight;
    addSubview(frameView_);
}

MoviePlayerView::~MoviePlayerView() {
    if (timer_) timer_->invalidate();
    if (task_) task_->cancel();
}

void MoviePlayerView::setContentURL(const std::string& url) { url_ = url; }

// Counts the frames before the current one, plus the current one once finished. With four frames
// of 0.5 seconds, the last shows 1.5 while playing and 2.0 after the end.
double MoviePlayerView::currentPlaybackTime() const {
    return frames_.empty() ? 0 : static_cast<double>(index_ + (finished_ ? 1 : 0)) * frameInterval;
}

double MoviePlayerView::duration() const { return static_cast<double>(frames_.size()) * frameInterval; }

void MoviePlayerView::play() {
    // A finished view stays finished: nothing here clears finished_, so another playback needs a
    // new view.
    if (state_ == PlaybackState::Playing || finished_) return;
    state_ = PlaybackState::Playing;
    if (!frames_.empty()) {
        showFrame(index_);
        return;
    }
    // A load is already under way, and loaded() will show the first frame.
    if (task_) return;
    net::HttpRequest request;
    request.url = url_;
    // The callbacks hold the view weakly, so a pending request does not keep it alive.
    // shared_from_this() needs the view to be owned by a shared_ptr.
    std::weak_ptr<MoviePlayerView> weak = std::static_pointer_cast<MoviePlayerView>(shared_from_this());
    task_ = net::HttpClient::shared().start(
        request,
        [weak](const net::HttpResponse& r) {
            auto self = weak.lock();
            if (!self) return;
            // Dropped first, so finish() does not cancel a request that has already answered.
            self->task_.reset();
            auto type = r.headers.find("content-type");
            if (r.status != 200 || type == r.headers.end()) return self->finish(PlaybackFinishReason::PlaybackError);
            self->loaded(r.body, type->second);
        },
        [weak](const fnd::Error&) {
            auto self = weak.lock();
            if (!self) return;
            self->task_.reset();
            self->finish(PlaybackFinishReason::PlaybackError);
        });
}

void MoviePlayerView::loaded(const std::string& body, const std::string& contentType) {
    frames_ = motionJpegFrames(body, contentType);
    if (frames_.empty()) return finish(PlaybackFinishReason::PlaybackError);
    if (state_ == PlaybackState::Playing) showFrame(0);
}

void MoviePlayerView::showFrame(size_t index) {
    index_ = index;
    frameView_->setImage(frames_[index]);
    if (index == 0 && onStart) onStart();
    // Replaces the pending timer, so one chain of ticks drives the frames.
    if (timer_) timer_->invalidate();
    std::weak_ptr<MoviePlayerView> weak = std::static_pointer_cast<MoviePlayerView>(shared_from_this());
    timer_ = fnd::Timer::scheduled(frameInterval, false, [weak](fnd::Timer&) {
        if (auto self = weak.lock()) self->tick();
    });
}

void MoviePlayerView::tick() {
    if (state_ != PlaybackState::Playing) return;
    // Counts the frame whose time has just run out, so the first report is 0.5 at the default
    // interval.
    if (onProgress) onProgress(static_cast<double>(index_ + 1) * frameInterval);
    if (index_ + 1 < frames_.size())
        showFrame(index_ + 1);
    else
        finish(PlaybackFinishReason::PlaybackEnded);
}

void MoviePlayerView::stop() {
    if (finished_) return;
    finish(PlaybackFinishReason::UserExited);
}

void MoviePlayerView::finish(PlaybackFinishReason reason) {
    if (finished_) return;
    // Set before the notification goes out, so an observer that calls stop() or play() in response
    // changes nothing.
    finished_ = true;
    state_ = PlaybackState::Stopped;
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (task_) task_->cancel();
    task_.reset();
    fnd::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, shared_from_this(),
                                                  fnd::Value{{"reason", static_cast<int>(reason)}});
}

void MoviePlayerView::layoutSubviews() {
    View::layoutSubviews();
    frameView_->setFrame(bounds());
}

}  // namespace ui
