#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The device's camera and photo library as the image picker reaches them.
namespace sdk {

enum class ImagePickerSourceType { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class CameraAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

// What the member picked: the media type and, for pictures, the (edited)
// picture's encoded bytes.
struct PickedMedia {
    std::string mediaType = kMediaTypeImage;
    std::string editedImageBytes;
    std::filesystem::path file;
};

// How the library's representation of a picture is turned: the picture shows upright after a
// quarter turn clockwise (Left), counter-clockwise (Right) or a half turn (Down).
enum class PhotoOrientation { Up = 0, Down = 1, Left = 2, Right = 3 };

// A picture of the photo library: its file and the representation the library keeps of it.
struct PhotoAsset {
    std::filesystem::path file;
    double scale = 1;
    PhotoOrientation orientation = PhotoOrientation::Up;
};

// One run of the picker: present() shows it; exactly one of picked or
// cancelled follows on the main loop, unless the picker is dismissed first.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    ImagePickerSourceType sourceType = ImagePickerSourceType::PhotoLibrary;
    bool allowsEditing = false;

    virtual void present(std::function<void(const PickedMedia&)> picked, std::function<void()> cancelled) = 0;
    virtual void dismiss() = 0;
    virtual bool isPresented() const = 0;

    static std::shared_ptr<ImagePicker> make();
    // Tests and the simulator swap the implementation; nullptr restores the stand-in.
    static void setFactory(std::function<std::shared_ptr<ImagePicker>()> factory);
    static bool isSourceTypeAvailable(ImagePickerSourceType source);
    // The app's permission to use the camera for video.
    static CameraAuthorizationStatus cameraAuthorizationStatus();
};

}  // namespace sdk
