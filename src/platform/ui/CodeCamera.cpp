#include "platform/ui/CodeCamera.h"

#include "platform/foundation/Queue.h"

namespace ui {

CodeCamera& CodeCamera::shared() {
    static CodeCamera camera;
    return camera;
}

void CodeCamera::reset() {
    auto& c = shared();
    c.permission = CameraPermission::Authorized;
    c.available = true;
    c.hasTorch = true;
    c.locked_ = false;
    c.focusPointOfInterest = {0.5, 0.5};
    c.continuousAutoFocus = false;
    c.torchMode = TorchMode::Off;
    c.flashOn = false;
    c.picture_ = gfx::Image();
    c.sessions_.clear();
    c.onReading = nullptr;
    c.toldReading_ = false;
}

bool CodeCamera::isReading() const {
    for (auto& w : sessions_)
        if (auto s = w.lock(); s && s->isRunning()) return true;
    return false;
}

void CodeCamera::readingMayHaveChanged() {
    if (!onReading) return;
    // Told after the screen that starts or stops a reader has done so.
    fnd::Queue::main().async([] {
        auto& camera = shared();
        bool reading = camera.isReading();
        if (reading == camera.toldReading_ || !camera.onReading) return;
        camera.toldReading_ = reading;
        auto tell = camera.onReading;
        tell(reading);
    });
}

bool CodeCamera::lockForConfiguration() {
    if (!available || locked_) return false;
    locked_ = true;
    return true;
}

void CodeCamera::unlockForConfiguration() { locked_ = false; }

void CodeCamera::setTorchMode(TorchMode mode) {
    // Only a locked camera with a torch takes the change.
    if (locked_ && hasTorch) torchMode = mode;
}

void CodeCamera::showPicture(const gfx::Image& picture) {
    picture_ = picture;
    feedSessions();
}

void CodeCamera::feedSessions() {
    std::vector<std::weak_ptr<CodeReaderSession>> live;
    for (auto& w : sessions_)
        if (auto s = w.lock()) {
            live.push_back(w);
            if (s->isRunning()) s->read();
        }
    sessions_ = std::move(live);
}

std::shared_ptr<CodeReaderSession> CodeReaderSession::create() {
    auto s = std::make_shared<CodeReaderSession>();
    CodeCamera::shared().sessions_.push_back(s);
    return s;
}

bool CodeReaderSession::addCameraInput() {
    const auto& camera = CodeCamera::shared();
    hasInput_ = camera.available && camera.permission != CameraPermission::Denied &&
                camera.permission != CameraPermission::Restricted;
    return hasInput_;
}

CodeReaderSession::~CodeReaderSession() {
    if (!running_) return;
    auto& camera = CodeCamera::shared();
    if (!camera.isReading()) camera.picture_ = gfx::Image();
    camera.readingMayHaveChanged();
}

void CodeReaderSession::startRunning() {
    if (running_) return;
    running_ = true;
    read();
    CodeCamera::shared().readingMayHaveChanged();
}

void CodeReaderSession::stopRunning() {
    if (!running_) return;
    running_ = false;
    auto& camera = CodeCamera::shared();
    // The code held up goes with the last reader that stops: the next one to open reads only what
    // is held before it then, never the code an earlier reader already took.
    if (!camera.isReading()) camera.picture_ = gfx::Image();
    camera.readingMayHaveChanged();
}

void CodeReaderSession::read() {
    if (!hasInput_ || pending_ || CodeCamera::shared().picture().isNull()) return;
    // The output reports on the main queue, after the frame was taken.
    pending_ = true;
    std::weak_ptr<CodeReaderSession> weak = weak_from_this();
    fnd::Queue::main().async([weak] {
        auto self = weak.lock();
        if (!self) return;
        self->pending_ = false;
        if (!self->running_) return;
        std::vector<std::string> texts;
        for (auto& code : gfx::readCodes(CodeCamera::shared().picture(), self->metadataObjectTypes))
            texts.push_back(std::move(code.text));
        if (!texts.empty() && self->onCodes) self->onCodes(texts);
    });
}

}  // namespace ui
