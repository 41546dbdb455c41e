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

namespace fnd {
class Timer;
}

namespace net {
class HttpTask;
}

namespace ui {

class ImageView;
class Button;
class View;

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

    // The picture as large as the screen shows it (kMaxDecodedSide), or enough to cover a box of
    // pixels; requests for one URL share a download and one decode, at the largest size asked.
    void loadImage(const std::string& url, Completion completion);
    void loadImage(const std::string& url, gfx::Size pixels, Completion completion);
    // A view or button is given its picture decoded to its own size in pixels (its bounds at the
    // window's scale; the screen's size while it has none yet), keeping the size in points.
    void setImage(const std::shared_ptr<ImageView>& view, const std::string& url, const gfx::Image& placeholder = {},
                  Completion completion = nullptr);
    // The button's normal-state image; like an image view, a button asked for
    // another URL since does not take the earlier one when it arrives.
    void setButtonImage(const std::shared_ptr<Button>& button, const std::string& url,
                        const gfx::Image& placeholder = {});
    void cancel(const ImageView* view);
    void cancel(const Button* button);
    // Image views and buttons still waiting for their picture (tests).
    size_t waitingCount() const { return wanted_.size() + wantedButtons_.size(); }

    // Cached image (memory, then disk) or a null image: the largest kept, or one covering the box
    // of pixels (decoded from the disk cache when none kept is large enough).
    gfx::Image cachedImage(const std::string& url);
    gfx::Image cachedImage(const std::string& url, gfx::Size pixels);
    void storeImage(const std::string& url, const std::string& bytes);
    void clearMemory();
    void clearDisk();
    uint64_t diskSize() const;
    // Decoded pictures kept (a URL may be kept at more than one size).
    size_t memoryCount() const { return lru_.size(); }
    // Bytes of the decoded pictures the memory cache holds (four a pixel).
    uint64_t memoryBytes() const { return memoryBytes_; }
    // The largest the memory cache has held since the last reset or clearMemory().
    uint64_t peakMemoryBytes() const { return peakMemoryBytes_; }
    std::filesystem::path diskFolder() const;
    std::filesystem::path diskPath(const std::string& url) const;
    // The memory cache holds at most this many bytes of decoded pictures, the least recently used
    // going first; a picture larger than it all is shown but not kept.
    static constexpr uint64_t kMemoryLimitBytes = 40ull << 20;  // 40 MiB
    uint64_t memoryLimitBytes = kMemoryLimitBytes;
    // A screen covered by another lets go of the pictures this loader gave its image views and
    // buttons, those of the cells its lists keep for reuse too, and the memory cache lets go of
    // every picture nothing else holds; the screen takes them back (from memory or the disk cache)
    // before it shows again. A view given another picture since keeps it.
    // A view scrolled wholly out of what its scroll views show takes its picture back only once
    // it scrolls into sight (scrolled()).
    void releasePictures(View& screen);
    void restorePictures(View& screen);
    // The same for the large named pictures (ImageCatalog::largeNameOf) the screen's views show.
    void releaseNamedPictures(View& screen);
    void restoreNamedPictures(View& screen);
    // Both kinds at once: a screen covered or a tab left, and the same shown again.
    void releaseScreenPictures(View& screen) {
        releasePictures(screen);
        releaseNamedPictures(screen);
    }
    void restoreScreenPictures(View& screen) {
        restorePictures(screen);
        restoreNamedPictures(screen);
    }
    // A cell a table or a collection puts in sight from its pool takes back the pictures it let go
    // of, whatever it is handed: one handed the entries it already had sets none.
    void cellShown(View& cell);
    // Views under the scroll view left without their picture while out of sight take it back once
    // any part of them is in sight.
    void scrolled(View& scrollView);
    // Once a scroll comes to rest, views under it wholly out of sight let their large named
    // pictures go (downloaded ones stay: a list's cells come and go with its rows).
    void scrolledToRest(View& scrollView);
    // Drops the pictures nothing else holds (the memory cache's too): before a screen is pushed,
    // so the pictures no view shows go before the next screen decodes its own.
    void trimUnheld();

    // No picture is decoded with more pixels on its longer side than the largest screen shows
    // (667 points at two pixels a point): a thumbnail that claims 4096² keeps 1334², and one
    // shown in a view keeps no more than the view's pixels.
    static constexpr int kMaxDecodedSide = 1334;

private:
    ImageLoader() = default;
    struct Entry {
        std::string url;
        gfx::Image image;
        int sourceWidth = 0, sourceHeight = 0;  // the picture's own pixels, as its header declares
    };
    using Entries = std::list<Entry>;
    // The kept picture of url that covers the box (the largest when the box is empty).
    Entries::iterator find(const std::string& url, gfx::Size pixels);
    void remember(const std::string& url, const gfx::Image& image, const std::string& bytes);
    // Writes the bytes to disk and keeps the picture already decoded from them.
    void store(const std::string& url, const std::string& bytes, const gfx::Image& decoded);
    void finish(const std::string& url, const gfx::Image& image, const std::optional<fnd::Error>& error);
    gfx::Image decode(const std::string& bytes, gfx::Size pixels) const;
    void drop(Entries::iterator it);
    void forget(const std::string& url);
    Entries lru_;  // least recently used first
    std::multimap<std::string, Entries::iterator> byUrl_;
    uint64_t memoryBytes_ = 0;
    uint64_t peakMemoryBytes_ = 0;
    // The box in pixels a waiting caller needs once the picture is here: a view's own size then
    // (laid out by the time a download ends), empty for the screen's size, nullopt when it is gone.
    using Sizer = std::function<std::optional<gfx::Size>()>;
    struct Pending {
        std::shared_ptr<net::HttpTask> task;
        std::shared_ptr<fnd::Timer> giveUp;
        std::vector<Completion> waiting;
        std::vector<Sizer> sizes;
    };
    void load(const std::string& url, gfx::Size pixels, Sizer sizer, Completion completion);
    // The box for everyone waiting for url: the largest any of them needs.
    gfx::Size pendingBox(const std::string& url) const;
    std::map<std::string, Pending> pending_;
    // The URL a view or button waits for, until its load ends or it is given another.
    struct Wish {
        std::weak_ptr<View> view;
        std::string url;
    };
    // Whether a load of url that ended for view (null once gone) ends the wish.
    static bool endsWish(const Wish& wish, const std::shared_ptr<View>& view, const std::string& url);
    std::map<const ImageView*, Wish> wanted_;
    struct Given {
        std::weak_ptr<View> view;  // an image view, or a button whose normal image it is
        std::string url;
    };
    // The views this loader gave a picture to, and those a covered screen let go of.
    std::map<const View*, Given> given_, released_;
    void gave(const std::shared_ptr<View>& view, const std::string& url);
    std::map<const Button*, Wish> wantedButtons_;
    // Views out of sight when their screen showed again, waiting to scroll into sight: a picture
    // from this loader (by URL) or a named one (by name).
    struct Unseen {
        std::weak_ptr<View> view;
        std::string url, name;
    };
    std::map<const View*, Unseen> unseen_;
    // The large named pictures covered screens' views showed, by view.
    std::map<const View*, Given> namedLetGo_;
    void takeBack(const std::shared_ptr<View>& view, const Unseen& was);
};

// Whether the view lies wholly outside what one of its scroll views between it and root shows.
bool scrolledOutOfSight(const View& view, const View& root);
// Every view below root, depth first.
void eachSubview(View& root, const std::function<void(const std::shared_ptr<View>&)>& fn);
// The picture a view shows: an image view's image, a button's normal one; none for other views.
gfx::Image pictureShownBy(const View& view);
// Gives an image view or a button (its normal state) the picture, without a fade: a fade would
// hold the picture it replaces until it ends.
void showPictureAtOnce(View& view, const gfx::Image& picture);

}  // namespace ui
