/*
 * Fetches, decodes and caches pictures by URL, and takes them away from views nobody can see. A
 * request tries the decoded pictures in lru_, then the file on disk, and then joins or starts a
 * download in pending_, which finish() closes for all its callers. lru_ and its index byUrl_ must
 * change together with memoryBytes_, which is the work of remember() and drop(). A view's claim
 * moves between maps keyed by its address: wanted until the picture comes, given once shown,
 * released while its screen is covered, unseen while scrolled away. Addresses can be reused, so a
 * weak pointer beside each key tells whether it is still the same view.
 */
#include "platform/ui/ImageLoader.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui {

ImageLoader& ImageLoader::shared() {
    static ImageLoader loader;
    return loader;
}

// Transfers and timers are stopped before their entries go. The completions still waiting are
// dropped without being called, and the disk folder is left alone.
void ImageLoader::reset() {
    auto& l = shared();
    for (auto& [url, p] : l.pending_) {
        if (p.task) p.task->cancel();
        if (p.giveUp) p.giveUp->invalidate();
    }
    l.pending_.clear();
    l.clearMemory();
    l.wanted_.clear();
    l.wantedButtons_.clear();
    l.given_.clear();
    l.released_.clear();
    l.unseen_.clear();
    l.namedLetGo_.clear();
}

std::filesystem::path ImageLoader::diskFolder() const { return fnd::AppFolders::caches() / "images"; }

// Hashing the URL gives a flat name of fixed length, whatever slashes or query the URL contains.
std::filesystem::path ImageLoader::diskPath(const std::string& url) const {
    return diskFolder() / fnd::crypto::md5Hex(url);
}

namespace {
// The width is widened before multiplying, so the product is worked out in 64 bits. A 1334 by 1334
// picture counts as 7,118,224 bytes, so five of them fit in the default 40 MiB and a sixth does
// not.
uint64_t pictureBytes(const gfx::Image& image) { return uint64_t(image.pixelWidth()) * image.pixelHeight() * 4; }

// A box in pixels, rounded up so views of nearly one size share a decode; {0, 0} when it has no area.
gfx::Size pictureBox(gfx::Size pixels) {
    // Written as a negated test so that a NaN side also ends up as the empty box, which stands for
    // the screen's size.
    if (!(pixels.width >= 1 && pixels.height >= 1)) return {};
    // A side of 100 becomes 112, and anything from 1334 up becomes 1344, which is why fitFor()
    // passes the exact cap separately. Rounding a rounded box changes nothing, so callers may pass
    // a box through here more than once.
    auto up = [](double v) { return std::ceil(std::min(v, double(ImageLoader::kMaxDecodedSide)) / 16) * 16; };
    return {up(pixels.width), up(pixels.height)};
}

gfx::Image::Fit fitFor(gfx::Size box) { return {int(box.width), int(box.height), ImageLoader::kMaxDecodedSide}; }

// The largest picture of url kept: what a view without a size yet is given when the URL is kept at
// all, instead of a decode at the screen's size.
template <typename ByUrl>
gfx::Image largestKept(const ByUrl& byUrl, const std::string& url) {
    // Kept pictures are compared by bytes alone, with no test that they cover anything, and the
    // order of use is not touched. Null when the URL has none in memory.
    gfx::Image best;
    auto [from, to] = byUrl.equal_range(url);
    for (auto i = from; i != to; ++i)
        if (!best || pictureBytes(i->second->image) > pictureBytes(best)) best = i->second->image;
    return best;
}

// A view's size in pixels at its window's scale (two a point before it is in one).
gfx::Size pixelsOf(const View& view) {
    const auto window = view.window();
    const double scale = window ? window->scale() : 2;
    return pictureBox({view.bounds().width() * scale, view.bounds().height() * scale});
}
}  // namespace

gfx::Image ImageLoader::decode(const std::string& bytes, gfx::Size pixels) const {
    return gfx::Image::decode(bytes, 2, fitFor(pictureBox(pixels)));
}

// A URL can have several entries, so the index entry is matched by list iterator and not by URL
// alone. It goes before the list node, while the iterator can still be compared and its url read.
// Iterators to other nodes stay valid, so callers may gather several and drop them in turn.
void ImageLoader::drop(Entries::iterator it) {
    memoryBytes_ -= pictureBytes(it->image);
    auto [from, to] = byUrl_.equal_range(it->url);
    for (auto i = from; i != to; ++i)
        if (i->second == it) {
            byUrl_.erase(i);
            break;
        }
    lru_.erase(it);
}

void ImageLoader::forget(const std::string& url) {
    auto [from, to] = byUrl_.equal_range(url);
    std::vector<Entries::iterator> all;
    for (auto i = from; i != to; ++i) all.push_back(i->second);
    for (auto it : all) drop(it);
}

// A kept picture is measured against what a fresh decode of its source would yield for this box,
// not against the box itself, so one that a new decode could not better still counts. The smallest
// that suffices wins, and lru_.end() means none does.
ImageLoader::Entries::iterator ImageLoader::find(const std::string& url, gfx::Size pixels) {
    const gfx::Size box = pictureBox(pixels);
    auto best = lru_.end();
    auto [from, to] = byUrl_.equal_range(url);
    for (auto i = from; i != to; ++i) {
        const Entry& e = *i->second;
        const auto [w, h] = gfx::Image::fittedPixelSize(e.sourceWidth, e.sourceHeight, fitFor(box));
        if (e.image.pixelWidth() < w || e.image.pixelHeight() < h) continue;
        if (best == lru_.end() || pictureBytes(e.image) < pictureBytes(best->image)) best = i->second;
    }
    return best;
}

void ImageLoader::remember(const std::string& url, const gfx::Image& image, const std::string& bytes) {
    // A larger picture of the URL stands in for the smaller ones kept.
    auto [from, to] = byUrl_.equal_range(url);
    // Gathered first because drop() erases from the index range being walked. A kept picture is
    // covered only if neither side is longer than the new one's, so 112 by 64 survives the arrival
    // of 64 by 112.
    std::vector<Entries::iterator> covered;
    for (auto i = from; i != to; ++i)
        if (i->second->image.pixelWidth() <= image.pixelWidth() &&
            i->second->image.pixelHeight() <= image.pixelHeight())
            covered.push_back(i->second);
    for (auto it : covered) drop(it);
    const uint64_t size = pictureBytes(image);
    // Without this test an oversized picture would empty the whole cache and still not fit. Past
    // it, the loop below is sure to make room, at the latest when the list is empty.
    if (size > memoryLimitBytes) return;
    while (memoryBytes_ + size > memoryLimitBytes && !lru_.empty()) drop(lru_.begin());
    // The source's own size is kept, not that of the decoded picture, because find() must know how
    // much more detail a larger box could get from the same bytes.
    const auto [w, h] = gfx::Image::declaredPixelSize(bytes);
    lru_.push_back({url, image, w, h});
    byUrl_.emplace(url, std::prev(lru_.end()));
    memoryBytes_ += size;
    peakMemoryBytes_ = std::max(peakMemoryBytes_, memoryBytes_);
}

gfx::Image ImageLoader::cachedImage(const std::string& url) { return cachedImage(url, {}); }

gfx::Image ImageLoader::cachedImage(const std::string& url, gfx::Size pixels) {
    // Splicing moves the node without invalidating iterators, so the index needs no update.
    if (auto it = find(url, pixels); it != lru_.end()) {
        // Recently used: the last to go.
        lru_.splice(lru_.end(), lru_, it);
        return it->image;
    }
    // The file holds the original bytes, so it can serve any size that memory lacks. If they do
    // not decode, the result is null and load() goes on to the network.
    if (auto bytes = fnd::files::read(diskPath(url))) {
        gfx::Image img = decode(*bytes, pixels);
        if (img) remember(url, img, *bytes);
        return img;
    }
    return {};
}

void ImageLoader::storeImage(const std::string& url, const std::string& bytes) { store(url, bytes, decode(bytes, {})); }

// The bytes are written whether or not there is a picture; only the memory cache needs one. The
// download path calls this after a successful decode, so a body that fails to decode is not
// written from there.
void ImageLoader::store(const std::string& url, const std::string& bytes, const gfx::Image& decoded) {
    fnd::files::makePrivateFolder(diskFolder());
    // A cache: a power cut may lose a picture, which is fetched again; no wait for the disk.
    fnd::files::writeAtomicallyUnsynced(diskPath(url), bytes);
    if (decoded) remember(url, decoded, bytes);
}

// Views keep the pictures they show. releasePictures() will then leave those in place, since it
// finds no kept entry sharing their pixels.
void ImageLoader::clearMemory() {
    lru_.clear();
    byUrl_.clear();
    memoryBytes_ = 0;
    peakMemoryBytes_ = 0;
}

void ImageLoader::clearDisk() {
    // With the error code given, a missing folder or a failed removal raises no exception.
    std::error_code ec;
    std::filesystem::remove_all(diskFolder(), ec);
}

uint64_t ImageLoader::diskSize() const {
    return fnd::files::exists(diskFolder()) ? fnd::files::folderSize(diskFolder()) : 0;
}

// Ends a URL's load once: whichever of the response, the failure and the timer comes first removes
// the entry, and a later call finds nothing to do.
void ImageLoader::finish(const std::string& url, const gfx::Image& image, const std::optional<fnd::Error>& error) {
    auto it = pending_.find(url);
    if (it == pending_.end()) return;
    // The callers are moved out and the entry erased before any of them runs, because a completion
    // may ask for the same URL again and must get a new entry, not change the list being walked.
    auto waiting = std::move(it->second.waiting);
    if (it->second.giveUp) it->second.giveUp->invalidate();
    pending_.erase(it);
    for (auto& c : waiting)
        if (c) c(image, error);
}

void ImageLoader::loadImage(const std::string& url, Completion completion) {
    loadImage(url, {}, std::move(completion));
}

void ImageLoader::loadImage(const std::string& url, gfx::Size pixels, Completion completion) {
    const gfx::Size box = pictureBox(pixels);
    load(
        url, box, [box]() -> std::optional<gfx::Size> { return box; }, std::move(completion));
}

// Each side is the largest asked on its own, so waiting boxes of 112 by 64 and 64 by 112 give 112
// by 112. One empty box settles it for the screen's size. The sizers are asked when the download
// ends, so a view laid out meanwhile counts at its new size.
gfx::Size ImageLoader::pendingBox(const std::string& url) const {
    auto it = pending_.find(url);
    if (it == pending_.end()) return {};
    gfx::Size box;
    bool any = false;
    for (const auto& sizer : it->second.sizes) {
        const auto need = sizer ? sizer() : std::optional<gfx::Size>{gfx::Size{}};
        if (!need) continue;              // its view is gone
        if (need->width <= 0) return {};  // the screen's size
        box = {std::max(box.width, need->width), std::max(box.height, need->height)};
        any = true;
    }
    // Nobody left to show it: still decoded (a picture the decoder refuses is not stored), small.
    return any ? box : gfx::Size{1, 1};
}

// On a cache hit or an empty URL the completion runs before this returns, so callers must have
// their own state in order first. Otherwise it waits in pending_ with its sizer.
void ImageLoader::load(const std::string& url, gfx::Size pixels, Sizer sizer, Completion completion) {
    if (gfx::Image img = cachedImage(url, pixels)) {
        if (completion) completion(img, std::nullopt);
        return;
    }
    if (url.empty()) {
        if (completion) completion({}, fnd::Error{"图片地址为空", -1});
        return;
    }
    auto& p = pending_[url];
    p.waiting.push_back(std::move(completion));
    p.sizes.push_back(std::move(sizer));
    // A transfer is already under way for this URL, so the caller just waits with the others. The
    // first caller's timer covers them all.
    if (p.task) return;
    net::HttpRequest req;
    req.url = url;
    req.timeout = net::contentTimeout();
    // Timed on the loop's clock as well as by the transfer, as pages are.
    p.giveUp = fnd::Timer::scheduled(req.timeout, false, [url](fnd::Timer&) {
        auto& me = shared();
        auto it = me.pending_.find(url);
        if (it == me.pending_.end()) return;
        if (it->second.task) it->second.task->cancel();
        me.finish(url, {}, fnd::Error{net::kNetworkErrorDomain, net::kTimedOutCode});
    });
    p.task = net::HttpClient::shared().start(
        req,
        [url](const net::HttpResponse& r) {
            auto& me = shared();
            if (r.status < 200 || r.status >= 300) {
                me.finish(url, {}, fnd::Error{"图片下载失败", r.status});
                return;
            }
            // One decode for everyone waiting, at the largest size any of them needs now.
            gfx::Image img = me.decode(r.body, me.pendingBox(url));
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

// Records the wish, then gives the picture at once from the cache or shows the placeholder and
// loads. Recording first replaces an earlier wish of the same view, so a slower load for its old
// URL no longer matches when it ends.
void ImageLoader::setImage(const std::shared_ptr<ImageView>& view, const std::string& url,
                           const gfx::Image& placeholder, Completion completion) {
    if (!view) return;
    const ImageView* key = view.get();
    wanted_[key] = {view, url};
    const gfx::Size pixels = pixelsOf(*view);
    // A view without a size would ask cachedImage() for the screen's size and could cause a new
    // decode, so whatever is already in memory is taken first.
    gfx::Image kept = pixels.width > 0 ? gfx::Image{} : largestKept(byUrl_, url);
    if (gfx::Image img = kept ? kept : cachedImage(url, pixels)) {
        wanted_.erase(key);
        view->setImage(img);
        gave(view, url);
        if (completion) completion(img, std::nullopt);
        return;
    }
    // Set before load(), so that a picture can only come after the placeholder. given_ may still
    // name the view's previous URL here; releasePictures() compares pixels and so does not mistake
    // the placeholder for it.
    view->setImage(placeholder);
    std::weak_ptr<ImageView> weak = view;
    load(
        url, pixels,
        [weak]() -> std::optional<gfx::Size> {
            auto v = weak.lock();
            if (!v) return std::nullopt;
            return pixelsOf(*v);
        },
        [weak, key, url, completion](const gfx::Image& img, const std::optional<fnd::Error>& err) {
            auto& me = shared();
            auto v = weak.lock();
            auto it = me.wanted_.find(key);
            // The wish guards only the view. The caller's completion below runs even if the view
            // is gone or has since asked for another URL, and on failure the placeholder stays.
            if (it != me.wanted_.end() && me.endsWish(it->second, v, url)) {
                me.wanted_.erase(it);
                if (v && img) {
                    v->setImage(img);
                    me.gave(v, url);
                }
            }
            if (completion) completion(img, err);
        });
}

// Follows the same steps as setImage(), with its own map of wishes and the picture set for the
// normal state. There is no completion, so a load that no longer matches the wish simply ends
// here.
void ImageLoader::setButtonImage(const std::shared_ptr<Button>& button, const std::string& url,
                                 const gfx::Image& placeholder) {
    if (!button) return;
    const Button* key = button.get();
    wantedButtons_[key] = {button, url};
    const gfx::Size pixels = pixelsOf(*button);
    gfx::Image kept = pixels.width > 0 ? gfx::Image{} : largestKept(byUrl_, url);
    if (gfx::Image img = kept ? kept : cachedImage(url, pixels)) {
        wantedButtons_.erase(key);
        button->setImageForState(img, ControlStateBit::Normal);
        gave(button, url);
        return;
    }
    button->setImageForState(placeholder, ControlStateBit::Normal);
    std::weak_ptr<Button> weak = button;
    load(
        url, pixels,
        [weak]() -> std::optional<gfx::Size> {
            auto b = weak.lock();
            if (!b) return std::nullopt;
            return pixelsOf(*b);
        },
        [weak, key, url](const gfx::Image& img, const std::optional<fnd::Error>&) {
            auto& me = shared();
            auto b = weak.lock();
            auto it = me.wantedButtons_.find(key);
            if (it == me.wantedButtons_.end() || !me.endsWish(it->second, b, url)) return;
            me.wantedButtons_.erase(it);
            if (!b || !img) return;
            b->setImageForState(img, ControlStateBit::Normal);
            me.gave(b, url);
        });
}

bool ImageLoader::endsWish(const Wish& wish, const std::shared_ptr<View>& view, const std::string& url) {
    // A view gone takes its wish along, whatever it was for; the same address may since hold
    // another view, whose wish stays.
    if (!view) return wish.view.expired();
    // If a view asks for A and then for B, the wish names B: A's arrival fails this test and
    // leaves the wish waiting for B.
    return wish.view.lock() == view && wish.url == url;
}

// Removes the view's claims but does not stop the download, which others may share and which still
// fills the cache. The pointer serves only as a key.
void ImageLoader::cancel(const ImageView* view) {
    wanted_.erase(view);
    given_.erase(view);
    released_.erase(view);
    unseen_.erase(view);
}

// Must follow each picture this loader puts in a view, or releasePictures() will not know it.
// Clearing the two other notes keeps an older picture from being put back over this one.
void ImageLoader::gave(const std::shared_ptr<View>& view, const std::string& url) {
    given_[view.get()] = {view, url};
    released_.erase(view.get());
    unseen_.erase(view.get());
}

namespace {
// The views of a screen: its tree (inTree), then the cells its tables and collections keep for reuse
// with theirs, which are in no tree but go and come back with the screen that holds them.
void eachViewOfScreen(View& screen, const std::function<void(const std::shared_ptr<View>&, bool inTree)>& fn) {
    std::vector<std::shared_ptr<View>> pooled;
    auto pool = [&](View& view) {
        if (auto* scroll = dynamic_cast<ScrollView*>(&view))
            scroll->eachPooledView([&](const std::shared_ptr<View>& cell) { pooled.push_back(cell); });
    };
    pool(screen);
    eachSubview(screen, [&](const std::shared_ptr<View>& view) {
        fn(view, true);
        pool(*view);
    });
    // A pooled cell's own lists add theirs as the walk goes.
    for (size_t i = 0; i < pooled.size(); ++i) {
        // Copied, not referenced: pool() below may append to the vector and move its storage. The
        // index loop likewise copes with a list that grows as it is walked.
        const auto cell = pooled[i];
        fn(cell, false);
        pool(*cell);
        eachSubview(*cell, [&](const std::shared_ptr<View>& view) {
            fn(view, false);
            pool(*view);
        });
    }
}
}  // namespace

void eachSubview(View& root, const std::function<void(const std::shared_ptr<View>&)>& fn) {
    for (const auto& sub : root.subviews()) {
        fn(sub);
        eachSubview(*sub, fn);
    }
}

gfx::Image pictureShownBy(const View& view) {
    if (auto* button = dynamic_cast<const Button*>(&view)) return button->imageForState(ControlStateBit::Normal);
    if (auto* image = dynamic_cast<const ImageView*>(&view)) return image->image();
    return {};
}

void showPictureAtOnce(View& view, const gfx::Image& picture) {
    View::performWithoutAnimation([&] {
        if (auto* button = dynamic_cast<Button*>(&view))
            button->setImageForState(picture, ControlStateBit::Normal);
        else if (auto* image = dynamic_cast<ImageView*>(&view))
            image->setImage(picture);
    });
}

// Takes the pictures out of the views first and trims once at the end, when the views' references
// and the local copies are gone and the cache is the only holder left of those shown nowhere else.
void ImageLoader::releasePictures(View& screen) {
    for (auto* views : {&given_, &released_})
        std::erase_if(*views, [](const auto& e) { return e.second.view.expired(); });
    auto letGo = [&](const std::shared_ptr<View>& view) {
        auto it = given_.find(view.get());
        if (it == given_.end() || it->second.view.lock() != view) return;
        const gfx::Image shown = pictureShownBy(*view);
        // Only a picture the cache still holds for that URL: anything else was given by someone else.
        auto [from, to] = byUrl_.equal_range(it->second.url);
        if (shown.isNull() ||
            std::none_of(from, to, [&](const auto& e) { return e.second->image.sharesPixelsWith(shown); }))
            return;
        // The note moves from given_ to released_, so releasing the same screen twice finds
        // nothing the second time and keeps the first note.
        released_[view.get()] = it->second;
        given_.erase(it);
        // At once: a fade would hold the picture until it ends, after the trim below.
        showPictureAtOnce(*view, {});
    };
    eachViewOfScreen(screen, [&](const std::shared_ptr<View>& view, bool) { letGo(view); });
    trimUnheld();
}

// Carries the view's rectangle up one parent at a time and tests it at each scroll view on the
// way. If a scroll view's bounds run from y 300 to 800, a view at 900 to 944 is out of sight, and
// one at 780 to 824 is still in sight.
bool scrolledOutOfSight(const View& view, const View& root) {
    gfx::Rect rect = view.bounds();
    const View* at = &view;
    while (at != &root) {
        auto up = at->superview();
        // The top was reached without meeting root, so nothing can be said about sight and the
        // view counts as not scrolled away.
        if (!up) return false;
        rect = at->convertRectTo(rect, up.get());
        at = up.get();
        if (dynamic_cast<const ScrollView*>(at) && !rect.intersects(at->bounds())) return true;
    }
    return false;
}

// Does nothing if the address now belongs to another view or the view has gained a picture
// meanwhile. A name marks a catalog picture; otherwise the URL goes through the usual request,
// which may even download it again.
void ImageLoader::takeBack(const std::shared_ptr<View>& view, const Unseen& was) {
    if (was.view.lock() != view || !pictureShownBy(*view).isNull()) return;
    if (!was.name.empty())
        showPictureAtOnce(*view, gfx::imageNamed(was.name));
    else if (auto button = std::dynamic_pointer_cast<Button>(view))
        setButtonImage(button, was.url);
    else if (auto image = std::dynamic_pointer_cast<ImageView>(view))
        setImage(image, was.url);
}

void ImageLoader::restorePictures(View& screen) {
    auto restore = [&](const std::shared_ptr<View>& view, bool inTree) {
        auto it = released_.find(view.get());
        if (it == released_.end()) return;
        Unseen was{it->second.view, it->second.url, {}};
        // The note is copied out and erased first, since takeBack() can reach gave(), which edits
        // released_ and unseen_ itself. Pooled cells have no place in the tree to judge by, so
        // theirs come back at once.
        released_.erase(it);
        // Scrolled out of sight: decoded when it scrolls back, not with the screen.
        if (inTree && scrolledOutOfSight(*view, screen))
            unseen_[view.get()] = std::move(was);
        else
            takeBack(view, was);
    };
    eachViewOfScreen(screen, restore);
}

void ImageLoader::cellShown(View& cell) {
    // The usual case costs two empty checks. Without a window the cell has no place on screen from
    // which to judge sight.
    if ((released_.empty() && unseen_.empty()) || !cell.window()) return;
    std::vector<std::shared_ptr<View>> without;
    eachSubview(cell, [&](const std::shared_ptr<View>& view) {
        if (released_.count(view.get()) || unseen_.count(view.get())) without.push_back(view);
    });
    if (without.empty()) return;
    // Laid out first: whether each is in sight, and at what size it is decoded.
    cell.layoutIfNeeded();
    const View* root = &cell;
    while (auto up = root->superview()) root = up.get();
    std::vector<std::pair<std::shared_ptr<View>, Unseen>> back;
    for (const auto& view : without) {
        const bool outOfSight = scrolledOutOfSight(*view, *root);
        // Looked up afresh after the layout, so a note that has gone by then is passed over. Those
        // out of sight wait in unseen_ for scrolled().
        if (auto it = released_.find(view.get()); it != released_.end()) {
            Unseen was{it->second.view, it->second.url, {}};
            released_.erase(it);
            if (outOfSight)
                unseen_[view.get()] = std::move(was);
            else
                back.emplace_back(view, std::move(was));
        } else if (auto u = unseen_.find(view.get()); u != unseen_.end() && !outOfSight) {
            back.emplace_back(view, std::move(u->second));
            unseen_.erase(u);
        }
    }
    // Pictures are put back only after the maps are settled, as takeBack() changes them too.
    for (const auto& [view, was] : back) takeBack(view, was);
}

void ImageLoader::releaseNamedPictures(View& screen) {
    std::erase_if(namedLetGo_, [](const auto& e) { return e.second.view.expired(); });
    auto& catalog = gfx::ImageCatalog::shared();
    eachSubview(screen, [&](const std::shared_ptr<View>& view) {
        std::string name = catalog.largeNameOf(pictureShownBy(*view));
        if (name.empty()) return;
        // In this map the url field holds the catalog name, not a URL; restoreNamedPictures()
        // moves it into the name field that takeBack() looks at.
        namedLetGo_[view.get()] = {view, std::move(name)};
        showPictureAtOnce(*view, {});
    });
    catalog.trimUnheld();
}

void ImageLoader::restoreNamedPictures(View& screen) {
    eachSubview(screen, [&](const std::shared_ptr<View>& view) {
        auto it = namedLetGo_.find(view.get());
        if (it == namedLetGo_.end()) return;
        Unseen was{it->second.view, {}, std::move(it->second.url)};
        namedLetGo_.erase(it);
        // The identity test comes first, so a note left by an earlier view at this address is not
        // parked under the new one; takeBack() then discards it.
        if (was.view.lock() == view && scrolledOutOfSight(*view, screen))
            unseen_[view.get()] = std::move(was);
        else
            takeBack(view, was);
    });
}

// Sight is judged from the topmost view, not from scrollView, so a list that is itself scrolled
// out of an outer one counts too. What is taken goes straight to unseen_, where scrolled() finds
// it.
void ImageLoader::scrolledToRest(View& scrollView) {
    const View* root = &scrollView;
    while (auto up = root->superview()) root = up.get();
    auto& catalog = gfx::ImageCatalog::shared();
    bool any = false;
    eachSubview(scrollView, [&](const std::shared_ptr<View>& view) {
        const gfx::Image shown = pictureShownBy(*view);
        if (shown.isNull() || !scrolledOutOfSight(*view, *root)) return;
        std::string name = catalog.largeNameOf(shown);
        if (name.empty()) return;
        unseen_[view.get()] = {view, {}, std::move(name)};
        showPictureAtOnce(*view, {});
        any = true;
    });
    if (any) catalog.trimUnheld();
}

// Walks the views waiting in unseen_ instead of the scroll view's tree, so scrolling costs nothing
// while none wait. Views under other scroll views keep their notes.
void ImageLoader::scrolled(View& scrollView) {
    if (unseen_.empty()) return;
    std::vector<std::pair<std::shared_ptr<View>, Unseen>> inSight;
    for (auto it = unseen_.begin(); it != unseen_.end();) {
        auto view = it->second.view.lock();
        if (!view) {
            it = unseen_.erase(it);
            continue;
        }
        std::shared_ptr<View> root = view, up;
        bool under = false;
        // One climb finds both the topmost view and whether scrollView is among the ancestors.
        while ((up = root->superview())) {
            under = under || up.get() == &scrollView;
            root = std::move(up);
        }
        if (under && !scrolledOutOfSight(*view, *root)) {
            inSight.emplace_back(view, std::move(it->second));
            it = unseen_.erase(it);
        } else {
            ++it;
        }
    }
    // Left until the walk is over, because takeBack() can erase from unseen_ through gave().
    for (const auto& [view, was] : inSight) takeBack(view, was);
}

// Drops entries whose pixels only the cache holds, whatever their age. Files on disk stay, so such
// a picture can be decoded again without a download.
void ImageLoader::trimUnheld() {
    for (auto it = lru_.begin(); it != lru_.end();) {
        // Taken before drop(), which erases the current node.
        auto next = std::next(it);
        if (it->image.isSoleHolder()) drop(it);
        it = next;
    }
}

void ImageLoader::cancel(const Button* button) {
    wantedButtons_.erase(button);
    given_.erase(button);
    released_.erase(button);
    unseen_.erase(button);
}

}  // namespace ui
