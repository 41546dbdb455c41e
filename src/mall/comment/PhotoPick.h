#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "platform/gfx/Image.h"
#include "platform/services/ImagePicker.h"

// Opens the image picker on a source and hands back the full-size picture the member picked
// (never the edited one), or nothing when the picker was cancelled or the item is no picture.
// The picker is closed before `done` runs; `holder` keeps it while it shows.
void pickFullImage(sdk::ImagePickerSourceType source, bool allowsEditing, std::shared_ptr<sdk::ImagePicker>& holder,
                   std::function<void(std::optional<gfx::Image>)> done);
