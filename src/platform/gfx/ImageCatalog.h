#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/gfx/Image.h"

namespace gfx {

// Named images from images/manifest.json under the resource root:
// {"images": {"name": {"file": "name@2x.png", "width": 25, "height": 25}}}.
// A missing name yields a labelled placeholder (declared size or 40x40),
// logged once in debug builds.
class ImageCatalog {
public:
    static ImageCatalog& shared();
    // Forgets loaded images and the manifest (tests, resource root change).
    static void reset();

    // Image for name; a placeholder when it cannot be loaded.
    Image named(const std::string& name);
    // The same as shown at a size in points on a screen of deviceScale: a picture of 64 KiB or more
    // drawn clearly smaller comes as the shrunk copy alone (Image::shrunkFor), kept while a view
    // holds it, and the whole one is let go unless something else holds it.
    Image named(const std::string& name, Size shown, double deviceScale);
    // Null image when the name is unknown or the file is missing.
    Image find(const std::string& name);
    bool contains(const std::string& name);
    // Declared point size, if the manifest names it.
    std::optional<Size> declaredSize(const std::string& name);
    // Lets go of the pictures of 64 KiB or more that no view holds (a screen just gone held them).
    void trimUnheld();
    // The name of the kept picture of 64 KiB or more that image is, as named() gave it (its pixels
    // and scale, neither stretchable nor a template); empty for any other image.
    std::string largeNameOf(const Image& image);
    // Registers an image under a name (tests and drawn-in-code icons).
    void add(const std::string& name, const Image& image);
    // Uses another folder instead of resourceRoot()/images.
    void setFolder(const std::filesystem::path& folder);
    std::filesystem::path folder();
    // Names reported missing so far.
    std::set<std::string> missingNames();

    static Image placeholder(const std::string& label, Size size, double scale = 2);

private:
    ImageCatalog() = default;
    void loadManifest();
    void trimShrunk();
    struct Entry {
        std::string file;
        Size size;
    };
    std::recursive_mutex mutex_;
    bool loaded_ = false;
    std::optional<std::filesystem::path> folder_;
    std::map<std::string, Entry> manifest_;
    std::map<std::string, Image> cache_;
    std::map<std::string, Image> placeholders_;
    // Shrunk copies by name and pixel size, while a view holds them.
    std::map<std::string, Image> shrunk_;
    std::set<std::string> missing_;
};

// ImageCatalog::shared().named(name).
Image imageNamed(const std::string& name);

}  // namespace gfx
