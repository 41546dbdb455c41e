/*
 * Plays the image picker and the device behind it, with pictures from a folder. Presenting a
 * picker makes it the one PhotoDevice waits on; choose, chooseMedia or cancel takes it off that
 * place and queues its answer on the main loop. The device holds the picker weakly, so its owner
 * decides how long it lives. Each change also queues a check that tells onPicking whether a picker
 * waits.
 */
#include "platform/services/ImagePickerStandIn.h"

#include <system_error>

#include <cctype>

#include <algorithm>

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/foundation/Queue.h"

namespace sdk {

// Must be owned by a shared_ptr, as make() arranges, because present() and deliver() call
// shared_from_this().
class StandInImagePicker : public ImagePicker, public std::enable_shared_from_this<StandInImagePicker> {
public:
    ~StandInImagePicker() override {
        // Covers a picker dropped without dismiss(): the device's weak pointer has expired by now,
        // so the queued check finds none waiting.
        if (presented_) PhotoDevice::shared().pickingMayHaveChanged();
    }
    void present(std::function<void(const PickedMedia&)> picked, std::function<void()> cancelled) override {
        picked_ = std::move(picked);
        cancelled_ = std::move(cancelled);
        presented_ = true;
        // A picker presented later takes this place, and the earlier one can then no longer be
        // answered through the device.
        PhotoDevice::shared().waiting_ = shared_from_this();
        PhotoDevice::shared().pickingMayHaveChanged();
    }
    void dismiss() override {
        presented_ = false;
        auto& device = PhotoDevice::shared();
        // Dismissing an older picker must not clear a newer one that waits.
        if (device.waiting_.lock().get() == this) device.waiting_.reset();
        device.pickingMayHaveChanged();
    }
    bool isPresented() const override { return presented_; }

    // The answer comes on the loop, as the picker's delegate calls would.
    void deliver(std::optional<PickedMedia> media) {
        // Holding self keeps the picker alive until the queued answer runs.
        auto self = shared_from_this();
        fnd::Queue::main().async([self, media = std::move(media)] {
            // A dismiss() between the choice and this turn drops the answer. Otherwise presented_
            // stays true after the answer until dismiss() is called.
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

// Assigns over the same object, so references from shared() stay valid, but the onPicking listener
// and the representations are gone.
void PhotoDevice::reset() { shared() = PhotoDevice{}; }

std::vector<PhotoAsset> PhotoDevice::assets() const {
    std::vector<PhotoAsset> out;
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return out;
    for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        auto ext = entry.path().extension().string();
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!entry.is_regular_file() || (ext != ".png" && ext != ".jpg" && ext != ".jpeg")) continue;
        PhotoAsset asset{entry.path()};
        // The loop does not stop at a match, so of two representations set for "a.jpg" the later
        // one counts. The file may be given by name or by full path.
        for (auto& r : representations_)
            if (r.file == entry.path().filename() || r.file == entry.path()) {
                asset.scale = r.scale;
                asset.orientation = r.orientation;
            }
        out.push_back(asset);
    }
    // A directory iterator gives no fixed order.
    std::sort(out.begin(), out.end(), [](const PhotoAsset& a, const PhotoAsset& b) { return a.file < b.file; });
    return out;
}

void PhotoDevice::setRepresentation(const std::string& file, double scale, PhotoOrientation orientation) {
    representations_.push_back(PhotoAsset{file, scale, orientation});
}

std::optional<ImagePickerSourceType> PhotoDevice::pickingSource() const {
    auto p = waiting_.lock();
    if (!p || !p->isPresented()) return std::nullopt;
    return p->sourceType;
}

bool PhotoDevice::choose(const std::string& file) {
    std::filesystem::path path = file;
    // "a.jpg" is looked for in the folder; an absolute path is opened as it is.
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
    // Cleared before the answer is queued, so a second choose or cancel in the same turn returns
    // false.
    waiting_.reset();
    p->deliver(media);
    pickingMayHaveChanged();
    return true;
}

bool PhotoDevice::cancel() {
    auto p = waiting_.lock();
    if (!p || !p->isPresented()) return false;
    waiting_.reset();
    p->deliver(std::nullopt);
    pickingMayHaveChanged();
    return true;
}

// Decides on a later turn by comparing with what was last told. A dismiss followed by a present in
// one turn therefore tells nothing, as a picker waits before and after.
void PhotoDevice::pickingMayHaveChanged() {
    if (!onPicking) return;
    fnd::Queue::main().async([] {
        auto& device = shared();
        bool waiting = device.pickingSource().has_value();
        if (waiting == device.toldPicking_ || !device.onPicking) return;
        device.toldPicking_ = waiting;
        // Calls a copy, so the listener may replace onPicking while it runs.
        auto tell = device.onPicking;
        tell(waiting);
    });
}

}  // namespace sdk
