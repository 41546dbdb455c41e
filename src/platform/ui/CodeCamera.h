#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/QRCode.h"

namespace ui {

enum class CameraPermission { NotDetermined, Restricted, Denied, Authorized };
enum class TorchMode { Off, On };

class CodeReaderSession;

// The device's default video camera as a code reader sees it: its permission, focus, torch and
// what is in front of the lens. This is the stand-in: tests and the simulator hold a picture
// before it (showPicture), and every running reader session reads that picture with the
// platform's code reader, as a camera's metadata output reads what it films.
class CodeCamera {
public:
    static CodeCamera& shared();
    // An authorised camera with a torch, nothing before the lens, torch off.
    static void reset();

    CameraPermission permission = CameraPermission::Authorized;
    bool available = true;
    bool hasTorch = true;

    // Configuration, between a lock and an unlock.
    bool lockForConfiguration();
    void unlockForConfiguration();
    bool isLocked() const { return locked_; }
    gfx::Point focusPointOfInterest{0.5, 0.5};
    bool continuousAutoFocus = false;
    TorchMode torchMode = TorchMode::Off;
    bool flashOn = false;
    void setTorchMode(TorchMode mode);

    // The picture before the lens; running sessions read it on the main loop.
    void showPicture(const gfx::Image& picture);
    const gfx::Image& picture() const { return picture_; }

    // Told on the main loop when a reader starts (true) and when none runs any more (false): the
    // simulator's window then offers the person pictures to hold before the lens.
    std::function<void(bool reading)> onReading;
    bool isReading() const;

private:
    friend class CodeReaderSession;
    void feedSessions();
    void readingMayHaveChanged();
    bool toldReading_ = false;
    bool locked_ = false;
    gfx::Image picture_;
    std::vector<std::weak_ptr<CodeReaderSession>> sessions_;
};

// A capture session with the camera as input and a metadata output that reports codes of the
// chosen kinds to its block on the main loop, once per picture shown while it runs.
class CodeReaderSession : public std::enable_shared_from_this<CodeReaderSession> {
public:
    static std::shared_ptr<CodeReaderSession> create();
    // False without a camera or permission: the session has no input and reads nothing.
    bool addCameraInput();
    bool hasInput() const { return hasInput_; }
    std::vector<gfx::CodeSymbology> metadataObjectTypes;
    // The texts of the codes read, first one first.
    std::function<void(const std::vector<std::string>& codes)> onCodes;

    ~CodeReaderSession();
    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

private:
    friend class CodeCamera;
    void read();
    bool hasInput_ = false;
    bool running_ = false;
    bool pending_ = false;
};

}  // namespace ui
