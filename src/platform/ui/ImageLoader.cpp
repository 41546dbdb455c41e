#include "platform/ui/ImageLoader.h"

#include <algorithm>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Crypto.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

namespace ui {

ImageLoader& ImageLoader::shared() {
    static ImageLoader loader;
    return loader;
}

void ImageLoader::reset() {
    auto& l = shared();
    for (auto& [url, p] : l.pending_)
        if (p.task) p.task->cancel();
    l.pending_.clear();
    l.memory_.clear();
    l.order_.clear();
    l.memoryBytes_ = 0;
    l.wanted_.clear();
    l.wantedButtons_.clear();
}

std::filesystem::path ImageLoader::diskFolder() const { return fnd::AppFolders::caches() / "images"; }

std::filesystem::path ImageLoader::diskPath(const std::string& url) const {
    return diskFolder() / fnd::crypto::md5Hex(url);
}

namespace {
uint64_t pictureBytes(const gfx::Image& image) { return uint64_t(image.pixelWidth()) * image.pixelHeight() * 4; }
}  // namespace

gfx::Image ImageLoader::decode(const std::string& bytes) const { return gfx::Image::decode(bytes, 2, kMaxDecodedSide); }

void ImageLoader::forget(const std::string& url) {
    auto it = memory_.find(url);
    if (it == memory_.end()) return;
    memoryBytes_ -= pictureBytes(it->second);
    memory_.erase(it);
    order_.remove(url);
}

void ImageLoader::remember(const std::string& url, const gfx::Image& image) {
    forget(url);
    const uint64_t size = pictureBytes(image);
    if (size > memoryLimitBytes) return;
    while (memoryBytes_ + size > memoryLimitBytes && !order_.empty()) forget(order_.front());
    memory_[url] = image;
    memoryBytes_ += size;
    order_.push_back(url);
}

gfx::Image ImageLoader::cachedImage(const std::string& url) {
    if (auto it = memory_.find(url); it != memory_.end()) {
        // Recently used: the last to go.
        order_.remove(url);
        order_.push_back(url);
        return it->second;
    }
    if (auto bytes = fnd::files::read(diskPath(url))) {
        gfx::Image img = decode(*bytes);
        if (img) remember(url, img);
        return img;
    }
    return {};
}

void ImageLoader::storeImage(const std::string& url, const std::string& bytes) { store(url, bytes, decode(bytes)); }

void ImageLoader::store(const std::string& url, const std::string& bytes, const gfx::Image& decoded) {
    fnd::files::makePrivateFolder(diskFolder());
    fnd::files::writeAtomically(diskPath(url), bytes);
    if (decoded) remember(url, decoded);
}

void ImageLoader::clearMemory() {
    memory_.clear();
    order_.clear();
    memoryBytes_ = 0;
}

void ImageLoader::clearDisk() {
    std::error_code ec;
    std::filesystem::remove_all(diskFolder(), ec);
}

uint64_t ImageLoader::diskSize() const {
    return fnd::files::exists(diskFolder()) ? fnd::files::folderSize(diskFolder()) : 0;
}

void ImageLoader::finish(const std::string& url, const gfx::Image& image, const std::optional<fnd::Error>& error) {
    auto it = pending_.find(url);
    if (it == pending_.end()) return;
    auto waiting = std::move(it->second.waiting);
    pending_.erase(it);
    for (auto& c : waiting)
        if (c) c(image, error);
}

void ImageLoader::loadImage(const std::string& url, Completion completion) {
    if (gfx::Image img = cachedImage(url)) {
        if (completion) completion(img, std::nullopt);
        return;
    }
    if (url.empty()) {
        if (completion) completion({}, fnd::Error{"图片地址为空", -1});
        return;
    }
    auto& p = pending_[url];
    p.waiting.push_back(std::move(completion));
    if (p.task) return;
    net::HttpRequest req;
    req.url = url;
    req.timeout = 60;
    p.task = net::HttpClient::shared().start(
        req,
        [url](const net::HttpResponse& r) {
            auto& me = shared();
            if (r.status < 200 || r.status >= 300) {
                me.finish(url, {}, fnd::Error{"图片下载失败", r.status});
                return;
            }
            gfx::Image img = me.decode(r.body);
            if (!img) {
                me.finish(url, {}, fnd::Error{"图片格式无法识别", -2});
                return;
            }
            // The views and the memory cache share one decoded picture.
            me.store(url, r.body, img);
            me.finish(url, img, std::nullopt);
        },
        [url](const fnd::Error& e) { shared().finish(url, {}, e); });
}

void ImageLoader::setImage(const std::shared_ptr<ImageView>& view, const std::string& url,
                           const gfx::Image& placeholder, Completion completion) {
    if (!view) return;
    wanted_[view.get()] = url;
    if (gfx::Image img = cachedImage(url)) {
        view->setImage(img);
        if (completion) completion(img, std::nullopt);
        return;
    }
    view->setImage(placeholder);
    std::weak_ptr<ImageView> weak = view;
    const ImageView* key = view.get();
    loadImage(url, [weak, key, url, completion](const gfx::Image& img, const std::optional<fnd::Error>& err) {
        auto& me = shared();
        auto v = weak.lock();
        auto it = me.wanted_.find(key);
        bool stillWanted = v && it != me.wanted_.end() && it->second == url;
        if (stillWanted) {
            me.wanted_.erase(it);
            if (img) v->setImage(img);
        }
        if (completion) completion(img, err);
    });
}

void ImageLoader::setButtonImage(const std::shared_ptr<Button>& button, const std::string& url,
                                 const gfx::Image& placeholder) {
    if (!button) return;
    const Button* key = button.get();
    wantedButtons_[key] = url;
    if (gfx::Image img = cachedImage(url)) {
        wantedButtons_.erase(key);
        button->setImageForState(img, ControlStateBit::Normal);
        return;
    }
    button->setImageForState(placeholder, ControlStateBit::Normal);
    std::weak_ptr<Button> weak = button;
    loadImage(url, [weak, key, url](const gfx::Image& img, const std::optional<fnd::Error>&) {
        auto& me = shared();
        auto b = weak.lock();
        auto it = me.wantedButtons_.find(key);
        if (!b || it == me.wantedButtons_.end() || it->second != url) return;
        me.wantedButtons_.erase(it);
        if (img) b->setImageForState(img, ControlStateBit::Normal);
    });
}

void ImageLoader::cancel(const ImageView* view) { wanted_.erase(view); }

void ImageLoader::cancel(const Button* button) { wantedButtons_.erase(button); }

}  // namespace ui
