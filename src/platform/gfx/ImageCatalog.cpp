#include "platform/gfx/ImageCatalog.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>

#include "platform/foundation/AppFolders.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/TextLayout.h"

namespace gfx {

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
    c.placeholders_.clear();
    c.missing_.clear();
}

void ImageCatalog::setFolder(const std::filesystem::path& folder) {
    std::lock_guard<std::recursive_mutex> g(mutex_);
    folder_ = folder;
    loaded_ = false;
    manifest_.clear();
    cache_.clear();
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
    std::ifstream in(folder() / "manifest.json");
    if (!in) return;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    const auto& images = j.contains("images") ? j["images"] : j;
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
    if (auto it = cache_.find(requested); it != cache_.end()) return it->second;
    loadManifest();
    std::string name = requested;
    // Callers may name the file ("icon.png"), as the phone's own lookup allows.
    if (!manifest_.count(name) && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) {
        name.resize(name.size() - 4);
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    }
    auto it = manifest_.find(name);
    if (it == manifest_.end() || it->second.file.empty()) return {};
    Image img = Image::fromFile(folder() / it->second.file);
    if (img.isNull()) return {};
    // The declared point size sets the scale (a 50-pixel file of a 25-point icon is @2x).
    if (it->second.size.width > 0) img = img.withScale(img.pixelWidth() / it->second.size.width);
    cache_[name] = img;
    return img;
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
