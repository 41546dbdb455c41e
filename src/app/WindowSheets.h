#pragma once
#include <filesystem>
#include <memory>
#include <string>

struct AppHostOptions;

namespace ui {
class Window;
class View;
}  // namespace ui

// At the window the outside services (the payment apps, QQ and WeChat sign-in, share, the code
// camera, the photo library) ask the person in front of it, where headless runs answer as
// scripted: a small sheet over the window names the service (and the amount of a payment) and
// takes the person's answer back through the stand-in that asked.
namespace windowsheets {

// Test ids: the question sheet and its buttons, the camera's pictures and the photo sheet.
inline constexpr const char* kSheetId = "window-sheet";
inline constexpr const char* kServiceId = "window-sheet-service";
inline constexpr const char* kDetailId = "window-sheet-detail";
inline constexpr const char* kGoId = "window-sheet-go";
inline constexpr const char* kCancelId = "window-sheet-cancel";
inline constexpr const char* kFailId = "window-sheet-fail";
inline constexpr const char* kCameraId = "window-camera";
inline constexpr const char* kCameraPicturePrefix = "window-camera-";  // + the picture's file stem, or code-sight-7001
inline constexpr const char* kCameraTextId = "window-camera-text";
inline constexpr const char* kCameraHoldId = "window-camera-hold";
inline constexpr const char* kCameraCloseId = "window-camera-close";
inline constexpr const char* kPhotosId = "window-photos";
inline constexpr const char* kPhotoPrefix = "window-photo-";  // + the photo's file name
inline constexpr const char* kPhotoCancelId = "window-photo-cancel";

// Sets a host's options so that each launch installs the sheets on its window (the QQ app counts as
// installed) and the app's end takes them away.
void askAtWindow(AppHostOptions& options);

// Sets the stand-ins to ask at this window. sandboxBase is where WeChat's sign-in code is asked
// for; photos is the folder of sample photos the photo library shows (filled from the project's
// pictures when empty), unless the library already has a folder.
void install(const std::shared_ptr<ui::Window>& window, const std::string& sandboxBase,
             const std::filesystem::path& photos);
// The stand-ins answer as scripted again.
void uninstall();

// The sheet over the window (question, camera or photos), if one is shown.
std::shared_ptr<ui::View> shown(ui::Window& window);
// Escape: the sheet on top answers "取消" (the camera's is put away). False when none is shown.
bool cancel(ui::Window& window);

}  // namespace windowsheets
