#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/MoviePlayerViewController.h"

// The full-screen player of a product's video. The screen itself stays portrait; turning the device
// turns the picture instead. It closes itself when the clip ends, cannot be played or the member
// closes it.
class KXMediaPlayViewController : public ui::MoviePlayerViewController {
public:
    explicit KXMediaPlayViewController(std::string contentURL) : ui::MoviePlayerViewController(std::move(contentURL)) {}
    ~KXMediaPlayViewController() override;
    static std::shared_ptr<KXMediaPlayViewController> initWithContentURL(const std::string& url) {
        return std::make_shared<KXMediaPlayViewController>(url);
    }

    std::optional<std::string> mediaUrl;  // declared, not used

    void viewDidLoad() override;
    bool shouldAutorotate() const { return false; }

    void detectOrientation();
    void mediaPlayerPlaybackFinished(int64_t playbackState);

private:
    void stopObserving();
    bool observing_ = false;
};
