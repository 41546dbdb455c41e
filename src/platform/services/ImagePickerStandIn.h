#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/ImagePicker.h"

namespace sdk {

// The device as the stand-in picker sees it: whether it has a camera, the
// camera permission, and a folder of pictures. A test or the simulator
// answers the picker on screen by choosing a picture from the folder (the
// stand-in hands it back as the edited picture) or by cancelling.
class PhotoDevice {
public:
    static PhotoDevice& shared();
    // A camera, permission given, no folder, no picker waiting.
    static void reset();

    bool hasCamera = true;
    CameraAuthorizationStatus cameraAuthorization = CameraAuthorizationStatus::Authorized;
    std::filesystem::path folder;
    // The photo library: every picture in the folder (PNG or JPEG), by name; a picture may be given
    // a representation of its own.
    std::vector<PhotoAsset> assets() const;
    void setRepresentation(const std::string& file, double scale, PhotoOrientation orientation);

    // The source of the picker waiting for a choice, if one waits.
    std::optional<ImagePickerSourceType> pickingSource() const;
    // Hands the waiting picker the file (a name in the folder, or a path);
    // false when no picker waits or the file cannot be read.
    bool choose(const std::string& file);
    // Hands the waiting picker media of another type (a movie).
    bool chooseMedia(const PickedMedia& media);
    // The member closes the picker without a choice.
    bool cancel();

    // Told on the main loop when a picker comes up waiting for a choice (true) and when none waits
    // any more (false): the simulator's window then offers the person the folder's pictures.
    std::function<void(bool waiting)> onPicking;

private:
    friend class StandInImagePicker;
    void pickingMayHaveChanged();
    bool toldPicking_ = false;
    std::vector<PhotoAsset> representations_;
    std::weak_ptr<class StandInImagePicker> waiting_;
};

}  // namespace sdk
