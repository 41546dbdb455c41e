#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/gfx/Image.h"

namespace net {
class HttpTask;
}

namespace ui {

class ImageView;
class Button;

// Images by URL: from memory, then the disk cache under the app's caches
// folder, then the network (net::HttpClient). Requests for one URL share a
// download. An image view asked for a URL shows the placeholder until the
// image arrives, unless it was asked for another URL since.
class ImageLoader {
public:
    using Completion = std::function<void(const gfx::Image& image, const std::optional<fnd::Error>& error)>;

    static ImageLoader& shared();
    // Forgets the memory cache and pending loads (tests).
    static void reset();

    void loadImage(const std::string& url, Completion completion);
    void setImage(const std::shared_ptr<ImageView>& view, const std::string& url, const gfx::Image& placeholder = {},
                  Completion completion = nullptr);
    // The button's normal-state image; like an image view, a button asked for
    // another URL since does not take the earlier one when it arrives.
    void setButtonImage(const std::shared_ptr<Button>& button, const std::string& url,
                        const gfx::Image& placeholder = {});
    void cancel(const ImageView* view);
    void cancel(const Button* button);

    // Cached image (memory, then disk) or a null image.
    gfx::Image cachedImage(const std::string& url);
    void storeImage(const std::string& url, const std::string& bytes);
    void clearMemory();
    void clearDisk();
    uint64_t diskSize() const;
    size_t memoryCount() const { return memory_.size(); }
    // Bytes of the decoded pictures the memory cache holds (four a pixel).
    uint64_t memoryBytes() const { return memoryBytes_; }
    std::filesystem::path diskFolder() const;
    std::filesystem::path diskPath(const std::string& url) const;
    // The memory cache holds at most this many bytes of decoded pictures, the least recently used
    // going first; a picture larger than it all is shown but not kept.
    static constexpr uint64_t kMemoryLimitBytes = 40ull << 20;  // 40 MiB
    uint64_t memoryLimitBytes = kMemoryLimitBytes;
    // No picture is decoded with more pixels on its longer side than the largest screen shows
    // (667 points at two pixels a point): a thumbnail that claims 4096² keeps 1334².
    static constexpr int kMaxDecodedSide = 1334;

private:
    ImageLoader() = default;
    void remember(const std::string& url, const gfx::Image& image);
    // Writes the bytes to disk and keeps the picture already decoded from them.
    void store(const std::string& url, const std::string& bytes, const gfx::Image& decoded);
    void finish(const std::string& url, const gfx::Image& image, const std::optional<fnd::Error>& error);
    gfx::Image decode(const std::string& bytes) const;
    void forget(const std::string& url);
    std::map<std::string, gfx::Image> memory_;
    uint64_t memoryBytes_ = 0;
    std::list<std::string> order_;
    struct Pending {
        std::shared_ptr<net::HttpTask> task;
        std::vector<Completion> waiting;
    };
    std::map<std::string, Pending> pending_;
    std::map<const ImageView*, std::string> wanted_;
    std::map<const Button*, std::string> wantedButtons_;
};

}  // namespace ui
