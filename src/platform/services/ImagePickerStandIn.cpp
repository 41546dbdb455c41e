#include "platform/services/ImagePickerStandIn.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/foundation/Queue.h"

namespace sdk {

class StandInImagePicker : public ImagePicker, public std::enable_shared_from_this<StandInImagePicker> {
public:
    void present(std::function<void(const PickedMedia&)> picked, std::function<void()> cancelled) override {
        picked_ = std::move(picked);
        cancelled_ = std::move(cancelled);
        presented_ = true;
        PhotoDevice::shared().waiting_ = shared_from_this();
    }
    void dismiss() override {
        presented_ = false;
        auto& device = PhotoDevice::shared();
        if (device.waiting_.lock().get() == this) device.waiting_.reset();
    }
    bool isPresented() const override { return presented_; }

    // The answer comes on the loop, as the picker's delegate calls would.
    void deliver(std::optional<PickedMedia> media) {
        auto self = shared_from_this();
        fnd::Queue::main().async([self, media = std::move(media)] {
            if (!self->presented_) return;
            if (media) {
                if (self->picked_) self->picked_(*media);
            } else if (self->cancelled_) {
                self->cancelled_();
            }
        });
    }

private:
    std::function<void(const PickedMedia&)> picked_;
    std::function<void()> cancelled_;
    bool presented_ = false;
};

namespace {
std::function<std::shared_ptr<ImagePicker>()>& pickerFactory() {
    static std::function<std::shared_ptr<ImagePicker>()> f;
    return f;
}
}  // namespace

std::shared_ptr<ImagePicker> ImagePicker::make() {
    if (auto& f = pickerFactory()) return f();
    return std::make_shared<StandInImagePicker>();
}

void ImagePicker::setFactory(std::function<std::shared_ptr<ImagePicker>()> factory) {
    pickerFactory() = std::move(factory);
}

bool ImagePicker::isSourceTypeAvailable(ImagePickerSourceType source) {
    return source != ImagePickerSourceType::Camera || PhotoDevice::shared().hasCamera;
}

CameraAuthorizationStatus ImagePicker::cameraAuthorizationStatus() { return PhotoDevice::shared().cameraAuthorization; }

PhotoDevice& PhotoDevice::shared() {
    static PhotoDevice device;
    return device;
}

void PhotoDevice::reset() { shared() = PhotoDevice{}; }

std::optional<ImagePickerSourceType> PhotoDevice::pickingSource() const {
    auto p = waiting_.lock();
    if (!p || !p->isPresented()) return std::nullopt;
    return p->sourceType;
}

bool PhotoDevice::choose(const std::string& file) {
    std::filesystem::path path = file;
    if (path.is_relative() && !folder.empty()) path = folder / path;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    PickedMedia media;
    media.editedImageBytes = bytes.str();
    media.file = path;
    return chooseMedia(media);
}

bool PhotoDevice::chooseMedia(const PickedMedia& media) {
    auto p = waiting_.lock();
    if (!p || !p->isPresented()) return false;
    waiting_.reset();
    p->deliver(media);
    return true;
}

bool PhotoDevice::cancel() {
    auto p = waiting_.lock();
    if (!p || !p->isPresented()) return false;
    waiting_.reset();
    p->deliver(std::nullopt);
    return true;
}

}  // namespace sdk
