#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace fnd {

// The app's private data root, chosen once at start (tests use a temporary
// folder). Folders are made 0700 on first use, files written 0600.
class AppFolders {
public:
    static void setRoot(const std::filesystem::path& root);
    static const std::filesystem::path& root();
    static std::filesystem::path documents();    // root/Documents
    static std::filesystem::path caches();       // root/Library/Caches
    static std::filesystem::path preferences();  // root/Library/Preferences
    static std::filesystem::path tmp();          // root/tmp
    // The read-only resources shipped with the app (assets/, config/, sandbox data).
    // Unset (or set to an empty path): the source tree the app was built from.
    static void setResourceRoot(const std::filesystem::path& root);
    static const std::filesystem::path& resourceRoot();
};

namespace files {
// Writes atomically (temp file in the same folder, then rename), mode 0600: readers never see a
// half-written file and an app crash loses nothing. The disk is then made to take the file and
// its rename on a thread of its own, in the order written; the caller does not wait for it.
bool writeAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same without the disk made to take it: a power cut may lose the write.
bool writeAtomicallyUnsynced(const std::filesystem::path& path, std::string_view bytes);
// Until the disk has taken every write of writeAtomically made so far (exit waits for it too).
void waitUntilOnDisk();
std::optional<std::string> read(const std::filesystem::path& path);
bool exists(const std::filesystem::path& path);
bool remove(const std::filesystem::path& path);  // false when it failed or was missing
uint64_t folderSize(const std::filesystem::path& path);
bool makePrivateFolder(const std::filesystem::path& path);  // mkdir -p, 0700
}  // namespace files
}  // namespace fnd
