/*
 * Writes PNG bytes as numbered files, one folder per album, and lists them back from disk. save()
 * does its file work before returning, but hands the outcome to the completion through the main
 * queue.
 */
#include "platform/services/PhotoAlbum.h"

#include <algorithm>
#include <memory>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Queue.h"
#include "platform/services/ServiceLog.h"

namespace sdk {

PhotoAlbum& PhotoAlbum::shared() {
    static PhotoAlbum album;
    return album;
}

void PhotoAlbum::reset() { shared() = PhotoAlbum(); }

std::filesystem::path PhotoAlbum::folderOf(const std::string& album) {
    return fnd::AppFolders::root() / "PhotoLibrary" / album;
}

void PhotoAlbum::save(const std::string& album, std::string png, Completion done) {
    std::optional<fnd::Error> error;
    // A slash would turn the album name into a nested path. Code 2 marks denied access; the other
    // failures give 1.
    if (denied || png.empty() || album.empty() || album.find('/') != std::string::npos) {
        error = fnd::Error{"PhotoLibrary", denied ? 2 : 1};
    } else {
        std::error_code ec;
        const auto folder = folderOf(album);
        std::filesystem::create_directories(folder, ec);
        // The number follows the files already there: with two pictures, the next is IMG_1003.png.
        const auto file = folder / ("IMG_" + std::to_string(1001 + pictures(album).size()) + ".png");
        if (ec || !fnd::files::writeAtomically(file, png)) error = fnd::Error{"PhotoLibrary", 1};
    }
    ServiceLog::record("album.save " + album + (error ? " failed" : ""));
    fnd::Queue::main().async([done = std::move(done), error] {
        if (done) done(error);
    });
}

std::vector<std::filesystem::path> PhotoAlbum::pictures(const std::string& album) const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // With the error code overload a missing folder gives an empty list instead of throwing.
    for (const auto& e : std::filesystem::directory_iterator(folderOf(album), ec))
        if (e.is_regular_file()) out.push_back(e.path());
    // Directory iteration has no set order, so the numbered names supply it.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace sdk
