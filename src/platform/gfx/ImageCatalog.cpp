#include "platform/gfx/ImageCatalog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <list>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

namespace gfx {

namespace {

// Pictures of kLargeBytes or more (backgrounds, banners, a deck's card faces) stay loaded while a
// copy of them lives elsewhere (a view shows them) and are read again when asked for after that: a
// screen gone keeps neither its full-screen background nor its many middling pictures in memory.
// Smaller images (icons) stay for the run.
constexpr std::size_t kLargeBytes = 64 * 1024;
constexpr std::size_t kUnusedLargeBytes = 0;
// A picture of kPackedBytes or more (a full-screen background) that packs to kPackedShare of its
// bytes or less is kept packed while shown and drawn a band of rows at a time: a full-screen
// gradient with a few shapes on it packs to a small part of its 2.5 MiB.
constexpr std::size_t kPackedBytes = 1024 * 1024;
constexpr double kPackedShare = 0.25;

// The names in the catalog's cache of large pictures, last asked for first; under its lock.
std::list<std::string>& largeNames() {
    static std::list<std::string> names;
    return names;
}

std::size_t pixelBytes(const Image& image) {
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4;
}

void trimLarge(std::map<std::string, Image>& cache) {
    auto& large = largeNames();
    std::size_t unused = 0;
    for (auto it = large.begin(); it != large.end();) {
        auto kept = cache.find(*it);
        if (kept == cache.end()) {
            it = large.erase(it);
            continue;
        }
        // Only the catalog holds it: no view shows it.
        if (kept->second.isSoleHolder()) {
            unused += pixelBytes(kept->second);
            if (unused > kUnusedLargeBytes) {
                cache.erase(kept);
                it = large.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace

ImageCatalog& ImageCatalog::shared() {
    static ImageCatalog catalog;
    return catalog;
}

void ImageCatalog::reset() {
    ImageCatalog& c = shared();
    std::lock_guard<std::recursive_mutex> g(c.mutex_);
    c.loaded_ = false;
    c.folder_.reset();
    c.manifest_.clear();
    c.cache_.clear();
    c.shrunk_.clear();
    largeNames().clear();
    c.placeholders_.clear();
    c.missing_.clear();
}

void ImageCatalog::setFolder(const std::filesystem::path& folder) {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    folder_ = folder;
    loaded_ = false;
    manifest_.clear();
    cache_.clear();
    shrunk_.clear();
    largeNames().clear();
    placeholders_.clear();
}

std::filesystem::path ImageCatalog::folder() {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    if (folder_) return *folder_;
    return fnd::AppFolders::resourceRoot() / "assets" / "images";
}

void ImageCatalog::loadManifest() {
    if (loaded_) return;
    loaded_ = true;
    std::ifstream in(folder() / "manifest.json", std::ios::binary);
    if (!in) return;
    // Read whole and with the simdjson reader: a stream read a character at a time took ten
    // times as long, on every start.
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto j = fnd::json::parse(text);
    if (!j || !j->is_object()) return;
    const fnd::Value& root = *j;
    const auto& images = root.contains("images") ? root["images"] : root;
    if (!images.is_object()) return;
    for (auto it = images.begin(); it != images.end(); ++it) {
        const auto& v = it.value();
        if (!v.is_object()) continue;
        Entry e;
        e.file = v.value("file", std::string());
        e.size = {v.value("width", 0.0), v.value("height", 0.0)};
        manifest_[it.key()] = e;
    }
}

Image ImageCatalog::find(const std::string& requested) {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    auto hit = [&](const std::string& name, const Image& image) {
        if (pixelBytes(image) >= kLargeBytes) {
            auto& large = largeNames();
            auto at = std::find(large.begin(), large.end(), name);
            if (at != large.end()) large.splice(large.begin(), large, at);
        }
        return image;
    };
    if (auto it = cache_.find(requested); it != cache_.end()) return hit(requested, it->second);
    loadManifest();
    std::string name = requested;
    // Callers may name the file ("icon.png"), as the phone's own lookup allows.
    if (!manifest_.count(name) && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        name.resize(name.size() - 4);
        if (auto it = cache_.find(name); it != cache_.end()) return hit(name, it->second);
    }
    auto it = manifest_.find(name);
    if (it == manifest_.end() || it->second.file.empty()) return {};
    // Before the decode, so the pictures no screen shows any more go first.
    trimLarge(cache_);
    trimShrunk();
    Image img = Image::fromFile(folder() / it->second.file);
    if (img.isNull()) return {};
    // The declared point size sets the scale (a 50-pixel file of a 25-point icon is @2x).
    if (it->second.size.width > 0) img = img.withScale(img.pixelWidth() / it->second.size.width);
    if (pixelBytes(img) >= kPackedBytes) img = img.keptPacked(kPackedShare);
    cache_[name] = img;
    if (pixelBytes(img) >= kLargeBytes) largeNames().push_front(name);
    return img;
}

void ImageCatalog::trimUnheld() {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    trimLarge(cache_);
    trimShrunk();
}

void ImageCatalog::trimShrunk() {
    std::erase_if(shrunk_, [](const auto& kept) { return kept.second.isSoleHolder(); });
}

std::string ImageCatalog::largeNameOf(const Image& image) {
    if (image.isNull() || image.isStretchable() || image.isTemplate()) return {};
    std::lock_guard<std::recursive_mutex> g(mutex_);
    for (const auto& name : largeNames())
        if (auto kept = cache_.find(name);
            kept != cache_.end() && kept->second.sharesPixelsWith(image) && kept->second.scale() == image.scale())
            return name;
    return {};
}

bool ImageCatalog::contains(const std::string& name) { return !find(name).isNull(); }

std::optional<Size> ImageCatalog::declaredSize(const std::string& name) {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    loadManifest();
    auto it = manifest_.find(name);
    if (it == manifest_.end() || it->second.size.isEmpty()) return std::nullopt;
    return it->second.size;
}

void ImageCatalog::add(const std::string& name, const Image& image) {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    // Registered, not loaded: kept whatever its size, as it cannot be read again.
    largeNames().remove(name);
    cache_[name] = image;
}

std::set<std::string> ImageCatalog::missingNames() {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    return missing_;
}

Image ImageCatalog::named(const std::string& name) {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    Image img = find(name);
    if (!img.isNull()) return img;
    if (auto it = placeholders_.find(name); it != placeholders_.end()) return it->second;
    Size size = declaredSize(name).value_or(Size{40, 40});
    if (missing_.insert(name).second) {
#ifndef NDEBUG
        std::fprintf(stderr, "[gfx] missing image \"%s\", drawing a placeholder\n", name.c_str());
#endif
    }
    img = placeholder(name, size);
    placeholders_[name] = img;
    return img;
}

Image ImageCatalog::named(const std::string& name, Size shown, double deviceScale) {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    const std::string key = name + '@' + std::to_string(std::lround(shown.width * deviceScale)) + 'x' +
                            std::to_string(std::lround(shown.height * deviceScale));
    if (auto it = shrunk_.find(key); it != shrunk_.end()) return it->second;
    Image whole = named(name);
    if (pixelBytes(whole) < kLargeBytes) return whole;
    Image small = whole.shrunkFor(shown, deviceScale);
    if (small.sharesPixelsWith(whole)) return whole;
    shrunk_[key] = small;
    // Only the catalog holds the whole picture now: it goes, as a screen gone lets it go.
    if (auto kept = cache_.find(name); kept != cache_.end() && kept->second.sharesPixelsWith(whole)) {
        whole = {};
        if (kept->second.isSoleHolder() &&
            std::find(largeNames().begin(), largeNames().end(), name) != largeNames().end()) {
            cache_.erase(kept);
            largeNames().remove(name);
        }
    }
    return small;
}

Image ImageCatalog::placeholder(const std::string& label, Size size, double scale) {
    return Image::draw(size, scale, [&](Context& ctx) {
        Rect r{0, 0, size.width, size.height};
        ctx.fillRect(r, Color::rgb255(0xE8, 0xE8, 0xE8));
        ctx.setStrokeColor(Color::rgb255(0xB0, 0xB0, 0xB0));
        ctx.setLineWidth(1);
        ctx.strokeRect(r.inset(0.5, 0.5));
        double fontSize = std::clamp(std::min(size.width, size.height) / 4, 6.0, 14.0);
        TextLayout t(label, Font::system(fontSize), Color::rgb255(0x80, 0x80, 0x80));
        t.setMaxWidth(std::max(1.0, size.width - 4));
        t.setAlignment(TextAlignment::Center);
        t.setLineBreakMode(LineBreakMode::CharWrap);
        t.setMaxHeight(std::max(1.0, size.height - 4));
        Size ts = t.size();
        t.draw(ctx, {2, std::max(0.0, (size.height - ts.height) / 2)});
    });
}

Image imageNamed(const std::string& name) { return ImageCatalog::shared().named(name); }

}  // namespace gfx
