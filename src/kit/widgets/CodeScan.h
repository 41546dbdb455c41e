#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CodeCamera.h"
#include "platform/ui/ImageView.h"

// The camera set up to read codes through a scan window, for the screens that scan.
struct CodeScan {
    std::shared_ptr<ui::CodeReaderSession> session;
    // The camera's picture, filling the window only, put beneath everything else in the view.
    std::shared_ptr<ui::ImageView> preview;
};

// Nothing when the camera may not be used (the member is told how to allow it).
std::optional<CodeScan> openCodeScan(ui::View& view, const gfx::Rect& window, std::vector<gfx::CodeSymbology> kinds,
                                     std::function<void(const std::vector<std::string>& codes)> onCodes);
