#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace sdk {

// The photo album stand-in: saves a picture (PNG bytes) into a named album of the device's photo
// library, creating the album when it is missing. The albums are folders under the app's data
// folder ("PhotoLibrary/<album>"); the result is reported on a later turn of the main loop.
class PhotoAlbum {
public:
    using Completion = std::function<void(const std::optional<fnd::Error>& error)>;

    static PhotoAlbum& shared();
    // No refusal set, nothing saved remembered (the files stay).
    static void reset();

    void save(const std::string& album, std::string png, Completion done);
    // The files saved into an album, oldest first.
    std::vector<std::filesystem::path> pictures(const std::string& album) const;
    static std::filesystem::path folderOf(const std::string& album);

    // The member has not let the app write to the library: every save fails.
    bool denied = false;
};

}  // namespace sdk
