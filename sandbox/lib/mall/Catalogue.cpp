/*
 * Loads a mall's categories, brands, stores, goods and home page from the JSON files of one
 * directory, then answers lookups, searches, prices, JSON views and drawn pictures from memory.
 * Loading happens in the constructor and depends on order: goods are checked against the stores,
 * brands and categories already read, and pointers into goods_ are taken only once it is complete.
 * Category, brand, store and home records point into JSON trees kept as members, while goods keep
 * their record as text that is parsed again on demand. Bad data ends the load with an exception.
 * After that the methods only read, except for the picture cache, which is guarded by cacheMu_. A
 * picture name passes through pictureSpec and pictureJob before it is drawn.
 */
#include "sandbox/lib/mall/Catalogue.h"

#include "sandbox/lib/Settings.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <set>
#include <stdexcept>

namespace sandbox {

namespace {

// Changes only the bytes A to Z, whatever the locale. Bytes of multi-byte UTF-8 characters are all
// 0x80 or above, so Chinese text comes through untouched and the length stays the same.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Words of a query: split at ASCII blanks and the ideographic space.
std::vector<std::string> queryWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Ends the current word, if there is one. Leading, trailing and repeated blanks therefore
    // produce no empty words: "  Red  shoe" gives "red" and "shoe".
    auto flush = [&] {
        if (!word.empty()) words.push_back(lowerAscii(word));
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // Splitting on single bytes cannot cut a character in half, because ASCII values never
            // occur inside a multi-byte UTF-8 sequence.
            flush();
        } else if (c == 0xE3 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   static_cast<unsigned char>(text[i + 2]) == 0x80) {
            flush();
            // Skips two of the three bytes E3 80 80; the loop's own ++i skips the last. An E3
            // followed by other bytes starts an ordinary character and falls through to the next
            // branch.
            i += 2;
        } else {
            word += static_cast<char>(c);
        }
    }
    flush();
    return words;
}

// The first `count` characters of UTF-8 text.
std::string firstChars(std::string_view text, int count) {
    std::size_t i = 0;
    for (int n = 0; n < count && i < text.size(); ++n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the character: below 0x80 one byte, 110xxxxx two,
        // 1110xxxx three, anything else four. Two Chinese characters of three bytes each therefore
        // move i to 6.
        i += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    }
    // A character cut off at the end of the text can push i past the end, hence the clamp.
    return std::string(text.substr(0, std::min(i, text.size())));
}

// The whole file at once: parsing from a stream reads it a character at a time, several times slower.
std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::string text;
    in.seekg(0, std::ios::end);
    // tellg() gives -1 on failure; clamping it to 0 avoids a huge resize, and the failed stream is
    // then caught by the check after the read.
    text.resize(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return text;
}

// Turns a parse error into a runtime_error that names the file, since the parser's own message
// cannot say which of the files was at fault.
Json readJson(const std::filesystem::path& file) {
    std::string text = readWhole(file);
    try {
        return Json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Gives empty text both for a missing key and for a value that is not a string. The numeric and
// flag fields are read through here too, so in the files they must be written as strings: "5", not
// 5.
std::string text(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

[[noreturn]] void invalid(const std::string& what) { throw std::runtime_error("mall catalogue: " + what); }

// Reads a required amount that must not be negative. The owner, such as "store 12", appears only
// in the error message, so that the bad record can be found.
Cents money(const Json& object, const char* key, const std::string& owner) {
    auto value = parseMoney(text(object, key));
    if (!value || *value < 0) invalid(owner + ": \"" + key + "\" is not an amount");
    return *value;
}

std::int64_t count(const Json& object, const char* key, const std::string& owner) {
    const std::string t = text(object, key);
    std::int64_t value = 0;
    // At most 15 digits keeps the value below 10^15, far inside 64 bits, so the loop below needs
    // no overflow check. Signs, blanks and decimal points are refused there as well.
    if (t.empty() || t.size() > 15) invalid(owner + ": \"" + key + "\" is not a count");
    for (char c : t) {
        if (c < '0' || c > '9') invalid(owner + ": \"" + key + "\" is not a count");
        value = value * 10 + (c - '0');
    }
    return value;
}

// Only the string "1" counts as set; a JSON true or the number 1 reads as false.
bool flag(const Json& object, const char* key) { return text(object, key) == "1"; }

// A list member of a record, by reference (records keep pointers into the loaded files).
const Json& listAt(const Json& object, const char* key) {
    // A static empty list gives callers something to refer to when the member is missing or is not
    // a list, so they can loop without a check. The returned reference otherwise lives as long as
    // the object passed in.
    static const Json empty = Json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

struct Size {
    int width;
    int height;
};

// The full size of each kind of picture; the three sized variants are squares. "tl" and "tw" are the
// home's preferential goods: the large picture and the two stacked beside it.
const std::map<std::string, Size, std::less<>>& pictureKinds() {
    // std::less<> lets find() take a string_view or a literal without building a std::string
    // first.
    static const std::map<std::string, Size, std::less<>> kinds = {
        {"p", {800, 800}},  {"v", {640, 360}}, {"s", {200, 200}},  {"sb", {640, 400}}, {"b", {240, 120}},
        {"ad", {640, 320}}, {"c", {200, 200}}, {"ci", {200, 200}}, {"cb", {640, 205}}, {"h", {640, 386}},
        {"sv", {640, 960}}, {"q", {120, 120}}, {"tl", {560, 528}}, {"tw", {640, 253}},
    };
    return kinds;
}

// A 32-bit FNV-1a hash: each byte is mixed in by XOR, then multiplied, with unsigned wrap-around
// intended. It depends only on the bytes of the id, so a picture gets the same seed in each run
// and at each size.
std::uint32_t seedOf(std::string_view id) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : id) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

// Joins the attribute names held by the goods with this SKU's values, for example "Colour: Red
// Size: M". A pair with an empty name or value is left out, and a SKU not yet linked to its goods
// gives empty text.
std::string MallSku::attributesText() const {
    std::string out;
    auto part = [&](const std::string& name, const std::string& value) {
        if (name.empty() || value.empty()) return;
        if (!out.empty()) out += ' ';
        out += name + ": " + value;
    };
    if (goods) {
        part(goods->attributeName1, attributeValue1);
        part(goods->attributeName2, attributeValue2);
    }
    return out;
}

// Parses the whole goods record and takes out the entry at this SKU's position, so index must
// match the order of productSKUArray, as addGoods sets it. Gives an empty object when there is no
// goods or no such entry. Each call pays for a full parse, so avoid it in loops over many SKUs.
Json MallSku::record() const {
    if (!goods) return Json::object();
    Json all = goods->record();
    auto it = all.find("productSKUArray");
    if (it == all.end() || !it->is_array() || index >= it->size()) return Json::object();
    return std::move((*it)[index]);
}

// Builds a new tree on each call, which callers may therefore change or move from freely.
Json MallGoods::record() const { return Json::parse(recordText); }

const MallSku& MallGoods::majorSku() const {
    for (const auto& sku : skus)
        if (sku.isMajor) return sku;
    // front() is valid because addGoods refuses goods without SKUs. The same holds for openingSku.
    return skus.front();
}

// Considers only the first SKU of each attributeValue1 and takes the first of those marked major,
// else the very first SKU. With red/S, red/M (major) and blue/S, red/M is passed over because red
// was already seen, blue/S is not major, and the result is red/S. The result may thus differ from
// majorSku.
const MallSku& MallGoods::openingSku() const {
    std::set<std::string> seen;
    for (const auto& sku : skus) {
        if (!seen.insert(sku.attributeValue1).second) continue;
        if (sku.isMajor) return sku;
    }
    return skus.front();
}

std::int64_t MallGoods::stock() const {
    std::int64_t total = 0;
    for (const auto& sku : skus) total += sku.stock;
    return total;
}

bool MallGoods::hasVideo() const { return !productVideoUrl.empty(); }

const DeliveryOption* MallStore::option(std::string_view id) const {
    for (const auto& o : deliveryOptions)
        if (o.id == id) return &o;
    return nullptr;
}

// Falls back to the first option when none is marked major, and gives null only for a store
// without options. Availability is not looked at here.
const DeliveryOption* MallStore::majorOption() const {
    for (const auto& o : deliveryOptions)
        if (o.isMajor) return &o;
    return deliveryOptions.empty() ? nullptr : &deliveryOptions.front();
}

// Keeps one catalogue per directory for the rest of the program, so the returned reference stays
// valid: entries are never removed and the map holds them by unique_ptr.
const Catalogue& Catalogue::shared(const std::filesystem::path& dir) {
    static std::mutex mu;
    static std::map<std::filesystem::path, std::unique_ptr<Catalogue>> loaded;
    std::error_code ec;
    // Different spellings of one directory, such as "data" and "./data", become the same key and
    // share a catalogue. If the path cannot be resolved, it is used as given.
    auto key = std::filesystem::weakly_canonical(dir, ec);
    if (ec) key = dir;
    // The lock is held through the load, so a second caller waits for the first instead of loading
    // again. If the constructor throws, the slot stays null and the next call tries again.
    std::lock_guard lock(mu);
    auto& slot = loaded[key];
    if (!slot) slot = std::make_unique<Catalogue>(key);
    return *slot;
}

Catalogue::Catalogue(const std::filesystem::path& dir) { load(dir); }

// Adds the nodes of one level and descends into their children, the top level being 1. The records
// keep the address of each node, so nodes must belong to a tree that outlives them and no longer
// changes; load() passes categoriesJson_.
void Catalogue::loadCategories(const Json& nodes, const MallCategory* parent, int level) {
    if (!nodes.is_array()) invalid("category children must be a list");
    for (const auto& node : nodes) {
        auto c = std::make_unique<MallCategory>();
        c->categoryId = text(node, "categoryId");
        c->categoryName = text(node, "categoryName");
        c->level = level;
        c->parent = parent;
        c->record = &node;
        // The index holds the plain pointer before ownership moves to categories_. This is sound
        // because moving a unique_ptr, or growing the vector of them, leaves the category itself
        // where it is.
        if (c->categoryId.empty() || !categoryIndex_.emplace(c->categoryId, c.get()).second)
            invalid("category id missing or repeated: \"" + c->categoryId + "\"");
        MallCategory* raw = c.get();
        categories_.push_back(std::move(c));
        if (parent)
            const_cast<MallCategory*>(parent)->children.push_back(raw);
        else
            tops_.push_back(raw);
        if (auto it = node.find("children"); it != node.end()) loadCategories(*it, raw, level + 1);
    }
}

// Checks one goods record and appends it to goods_. The tree g is dropped by the parser right
// after this call, so everything needed is copied out of it and no pointer into it may be kept.
void Catalogue::addGoods(const Json& g) {
    MallGoods goods;
    goods.productId = text(g, "productId");
    const std::string owner = "goods " + goods.productId;
    goods.productName = text(g, "productName");
    goods.shortName = text(g, "shortName");
    goods.advertMessage = text(g, "advertMessage");
    goods.storeId = text(g, "storeId");
    goods.brandId = text(g, "brandId");
    goods.categoryId = text(g, "categoryId");
    goods.listingTime = text(g, "listingTime");
    goods.saleCount = count(g, "saleCount", owner);
    goods.commentCount = count(g, "commentCount", owner);
    goods.productCode = text(g, "productCode");
    goods.attributeName1 = text(g, "attributeName1");
    goods.attributeName2 = text(g, "attributeName2");
    goods.productPicUrl = text(g, "productPicUrl");
    goods.productVideoUrl = text(g, "productVideoUrl");
    goods.productImage = g.value("productImage", Json::object());
    goods.priceGuarantee = text(g, "isSupportExpensive") == "1";
    goods.recordText = g.dump();
    goods.recordText.shrink_to_fit();  // the writer grows it by doubling
    // The index stores the position the goods will take when pushed at the end of this function. A
    // position stays right while goods_ grows and moves its elements; a pointer would not.
    if (goods.productId.empty() || !goodsIndex_.emplace(goods.productId, goods_.size()).second)
        invalid("goods id missing or repeated: \"" + goods.productId + "\"");
    // Works only because load() has already filled these three indexes. Later code relies on it:
    // each goods has a category, so its path is never empty.
    if (!store(goods.storeId) || !brand(goods.brandId) || !category(goods.categoryId))
        invalid(owner + ": unknown store, brand or category");
    for (const auto& k : listAt(g, "keywords"))
        if (k.is_string()) goods.keywords.push_back(k.get<std::string>());
    for (const auto& tier : listAt(g, "quantityDiscount"))
        goods.quantityDiscount.push_back({count(tier, "quantity", owner), money(tier, "spareAmount", owner)});
    // Ascending order is what lets quantityPrice go through the tiers and keep the last one
    // reached.
    std::sort(goods.quantityDiscount.begin(), goods.quantityDiscount.end(),
              [](const QuantityTier& a, const QuantityTier& b) { return a.quantity < b.quantity; });

    // Collected so that each image of a SKU can be checked against the pictures of its own goods.
    std::set<std::string> pictureIds;
    for (const auto& p : listAt(g, "pictures")) {
        goods.pictures.push_back({text(p, "id"), text(p, "label"), text(p, "color")});
        pictureIds.insert(text(p, "id"));
    }
    auto skus = g.find("productSKUArray");
    if (skus == g.end() || !skus->is_array() || skus->empty()) invalid(owner + ": no SKUs");
    for (const auto& s : *skus) {
        MallSku sku;
        // The position in productSKUArray, which MallSku::record uses to find the entry again. The
        // link to the goods is set later, in load(), when addresses are final.
        sku.index = goods.skus.size();
        sku.productSKUId = text(s, "productSKUId");
        sku.attributeValue1 = text(s, "attributeValue1");
        sku.attributeValue2 = text(s, "attributeValue2");
        const std::string skuOwner = "SKU " + sku.productSKUId;
        sku.price = money(s, "price", skuOwner);
        sku.marketPrice = money(s, "marketPrice", skuOwner);
        sku.points = count(s, "points", skuOwner);
        sku.stock = count(s, "stock", skuOwner);
        sku.isMajor = flag(s, "isMajor");
        if (sku.productSKUId.empty()) invalid(owner + ": SKU without id");
        const Json& images = listAt(s, "productSKUImagArray");
        for (const auto& image : images)
            if (!pictureIds.count(text(image, "imageName"))) invalid(skuOwner + ": picture not among the goods'");
        if (!images.empty()) sku.picture = images[0];
        goods.skus.push_back(std::move(sku));
    }
    // A list shows the price the product opens at.
    const MallSku& opening = goods.openingSku();
    // Copied before goods is moved into goods_. Search limits, price sorting and summaries use
    // these values, so all of them go by the opening SKU and not by the cheapest.
    goods.price = opening.price;
    goods.marketPrice = opening.marketPrice;
    goods.points = opening.points;
    goods_.push_back(std::move(goods));
}

// Fills the catalogue in order of dependence: stores refer to brands, and goods refer to all three
// kinds before them. The four trees read first stay in members because records point into them;
// they must not be changed or replaced afterwards.
void Catalogue::load(const std::filesystem::path& dir) {
    categoriesJson_ = readJson(dir / "categories.json");
    brandsJson_ = readJson(dir / "brands.json");
    storesJson_ = readJson(dir / "stores.json");
    home_ = readJson(dir / "home.json");

    loadCategories(categoriesJson_, nullptr, 1);

    if (!brandsJson_.is_array()) invalid("brands.json must be a list");
    for (const auto& b : brandsJson_) {
        MallBrand brand{text(b, "brandId"), text(b, "brandName"), &b};
        if (brand.brandId.empty() || !brandIndex_.emplace(brand.brandId, brands_.size()).second)
            invalid("brand id missing or repeated: \"" + brand.brandId + "\"");
        brands_.push_back(std::move(brand));
    }

    if (!storesJson_.is_array()) invalid("stores.json must be a list");
    for (const auto& s : storesJson_) {
        MallStore store;
        store.storeId = text(s, "storeId");
        store.storeName = text(s, "storeName");
        store.brandId = text(s, "brandId");
        store.record = &s;
        const std::string owner = "store " + store.storeId;
        store.freeDeliveryAmount = money(s, "freeDeliveryAmount", owner);
        for (const auto& o : listAt(s, "deliveryOptions"))
            store.deliveryOptions.push_back(DeliveryOption{text(o, "id"), text(o, "deliveryName"),
                                                           money(o, "deliveryFee", owner), flag(o, "isMajor"),
                                                           flag(o, "isAvailable")});
        if (store.storeId.empty() || !storeIndex_.emplace(store.storeId, stores_.size()).second)
            invalid("store id missing or repeated: \"" + store.storeId + "\"");
        // A store may have no brand, but a brand it names must exist.
        if (!store.brandId.empty() && !brand(store.brandId)) invalid(owner + ": unknown brand");
        stores_.push_back(std::move(store));
    }

    // Goods are read one at a time and kept as compact text with the fields the sandbox looks up.
    {
        // Within this block the name hides the text() helper. The block also frees the whole
        // file's text before the indexes below are built.
        const std::string text = readWhole(dir / "goods.json");
        bool list = false;
        try {
            (void)Json::parse(text, [&](int depth, Json::parse_event_t event, Json& parsed) {
                // Set only when the outermost value is an array, so a file holding an object at
                // the top adds no goods and is refused below.
                if (depth == 0 && event == Json::parse_event_t::array_start) list = true;
                // Depth 1 is an element of the outer list. Objects nested deeper, such as SKUs,
                // are kept so that they are still inside their goods when it ends.
                if (!list || depth != 1 || event != Json::parse_event_t::object_end) return true;
                // Errors raised by invalid() are not JSON exceptions, so they pass the catch below
                // with their own message; parser and type errors get the file name added.
                addGoods(parsed);
                return false;  // not kept in the tree
            });
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error((dir / "goods.json").string() + ": " + e.what());
        }
        if (!list) invalid("goods.json must be a list");
        // May move the elements, so it has to come before any pointer into goods_ is taken.
        goods_.shrink_to_fit();
    }
    // Pointers into goods_ are taken once it no longer grows.
    for (auto& goods : goods_) {
        for (auto& sku : goods.skus) {
            sku.goods = &goods;
            // SKU ids must be unique across all goods, not just within one, because skuById looks
            // them up without knowing the goods.
            if (!skuIndex_.emplace(sku.productSKUId, &sku).second) invalid("SKU id repeated: " + sku.productSKUId);
        }
        for (const auto& p : goods.pictures) pictureOwner_[p.id] = &goods;
        // Counts the goods for its own category and each one above it, so a parent's number
        // includes everything below it.
        for (const auto* c : categoryPath(goods.categoryId)) ++categoryCounts_[c->categoryId];
    }

    for (const auto& k : listAt(home_, "hotKeywords"))
        if (k.is_string()) hotKeywords_.push_back(k.get<std::string>());
    // The keys have the form kind/id that pictureJob looks up for the kinds without a case of
    // their own. The values point into home_, which must therefore stay unchanged.
    for (const auto& b : listAt(home_, "banners")) namedPictures_["h/" + text(b, "id")] = &b;
    for (const auto& a : listAt(home_, "adPictures")) namedPictures_["ad/" + text(a, "id")] = &a;
    for (const auto& s : listAt(home_, "servicePromises")) namedPictures_["sv/" + text(s, "key")] = &s;
    for (const auto& q : listAt(home_, "comparePlatforms")) namedPictures_["q/" + text(q, "type")] = &q;
}

const MallGoods* Catalogue::goodsById(std::string_view productId) const {
    auto it = goodsIndex_.find(productId);
    return it == goodsIndex_.end() ? nullptr : &goods_[it->second];
}

const MallSku* Catalogue::skuById(std::string_view productSKUId) const {
    auto it = skuIndex_.find(productSKUId);
    return it == skuIndex_.end() ? nullptr : it->second;
}

const MallStore* Catalogue::store(std::string_view storeId) const {
    auto it = storeIndex_.find(storeId);
    return it == storeIndex_.end() ? nullptr : &stores_[it->second];
}

const MallBrand* Catalogue::brand(std::string_view brandId) const {
    auto it = brandIndex_.find(brandId);
    return it == brandIndex_.end() ? nullptr : &brands_[it->second];
}

const MallCategory* Catalogue::category(std::string_view categoryId) const {
    auto it = categoryIndex_.find(categoryId);
    return it == categoryIndex_.end() ? nullptr : it->second;
}

// Lists the categories from the top level down to the given one, by walking up and inserting at
// the front. An unknown id gives an empty path.
std::vector<const MallCategory*> Catalogue::categoryPath(std::string_view categoryId) const {
    std::vector<const MallCategory*> path;
    for (const MallCategory* c = category(categoryId); c; c = c->parent) path.insert(path.begin(), c);
    return path;
}

// Also true for any category above the goods' own: goods in a third-level category match that one,
// its parent and its grandparent.
bool Catalogue::inCategory(const MallGoods& goods, std::string_view categoryId) const {
    for (const MallCategory* c = category(goods.categoryId); c; c = c->parent)
        if (c->categoryId == categoryId) return true;
    return false;
}

// Empty fields of the query do not restrict anything; the conditions that are set must all hold,
// and both price limits are inclusive. Results start in file order, which the later steps keep
// wherever they have no reason to change it.
std::vector<const MallGoods*> Catalogue::search(const GoodsQuery& query) const {
    const auto words = queryWords(query.keyword);
    std::vector<const MallGoods*> found;
    std::vector<const MallGoods*> nameMatches;
    for (const auto& goods : goods_) {
        if (!query.categoryId.empty() && !inCategory(goods, query.categoryId)) continue;
        if (!query.storeId.empty() && goods.storeId != query.storeId) continue;
        if (!query.brandIds.empty() &&
            std::find(query.brandIds.begin(), query.brandIds.end(), goods.brandId) == query.brandIds.end())
            continue;
        if (query.lowPrice && goods.price < *query.lowPrice) continue;
        if (query.highPrice && goods.price > *query.highPrice) continue;
        if (!words.empty()) {
            // Fields are joined by line breaks, at which queryWords also splits. No word can
            // contain one, so a match cannot run from the end of one field into the next.
            std::string haystack = goods.productName + '\n' + goods.shortName + '\n' + goods.advertMessage;
            for (const auto& k : goods.keywords) haystack += '\n' + k;
            if (const auto* b = brand(goods.brandId)) haystack += '\n' + b->brandName;
            if (const auto* s = store(goods.storeId)) haystack += '\n' + s->storeName;
            for (const auto* c : categoryPath(goods.categoryId)) haystack += '\n' + c->categoryName;
            haystack = lowerAscii(haystack);
            const std::string name = lowerAscii(goods.productName);
            // Each word has to occur somewhere, but different words may occur in different fields:
            // "red" in the name and the second word in the brand still match.
            bool all = true, inName = true;
            for (const auto& w : words) {
                if (haystack.find(w) == std::string::npos) all = false;
                if (name.find(w) == std::string::npos) inName = false;
            }
            if (!all) continue;
            // Under relevance order, goods with all words in the name are set aside and put before
            // the others. The other orders are sorted below, so there the split would only disturb
            // the file order of ties.
            if (inName && query.order == GoodsOrder::Relevance) {
                nameMatches.push_back(&goods);
                continue;
            }
        }
        found.push_back(&goods);
    }
    found.insert(found.begin(), nameMatches.begin(), nameMatches.end());

    // Only one half of the pair varies for a given order, so a single comparison serves numbers
    // and text. Listing times compare as plain text, so they sort by time only if their format
    // does, such as year first with fixed widths.
    auto key = [&](const MallGoods* g) -> std::pair<std::int64_t, std::string_view> {
        switch (query.order) {
            case GoodsOrder::Price:
                return {g->price, {}};
            case GoodsOrder::Sales:
                return {g->saleCount, {}};
            case GoodsOrder::ListingTime:
                return {0, g->listingTime};
            case GoodsOrder::Relevance:
                break;
        }
        return {0, {}};
    };
    if (query.order != GoodsOrder::Relevance)
        std::stable_sort(found.begin(), found.end(), [&](const MallGoods* a, const MallGoods* b) {
            // Swapping the arguments, rather than reversing the result, keeps equal goods in their
            // earlier order. Descending prices A 500, B 300, C 500 give A, C, B.
            return query.ascending ? key(a) < key(b) : key(b) < key(a);
        });
    return found;
}

// Offers hot keywords first, then short names and keywords of the goods, with those that begin
// with the typed text before those that merely contain it. All goods are examined even when the
// limit is already reached, because a late match at the start still outranks an early one in the
// middle.
std::vector<std::string> Catalogue::suggestions(std::string_view textIn, std::size_t limit) const {
    const std::string needle = lowerAscii(textIn);
    std::vector<std::string> starting, containing;
    std::set<std::string> seen;
    if (needle.empty() || limit == 0) return {};
    auto consider = [&](const std::string& candidate) {
        const std::string lower = lowerAscii(candidate);
        const auto at = lower.find(needle);
        // Matching ignores ASCII case, but duplicates are recognised by exact spelling, so two
        // spellings that differ in case can both appear.
        if (at == std::string::npos || !seen.insert(candidate).second) return;
        (at == 0 ? starting : containing).push_back(candidate);
    };
    for (const auto& k : hotKeywords_) consider(k);
    for (const auto& goods : goods_) {
        consider(goods.shortName);
        for (const auto& k : goods.keywords) consider(k);
    }
    starting.insert(starting.end(), containing.begin(), containing.end());
    if (starting.size() > limit) starting.resize(limit);
    return starting;
}

// Prices a quantity from the SKU's own price and the tiers of its goods; nothing is returned
// outside 1 to kMaxQuantity. With a price of 5990 and tiers of 500 off from 2 and 900 off from 5,
// a quantity of 6 saves 900 a unit: 5090 each, 30540 in total, 5400 spared.
std::optional<QuantityPrice> Catalogue::quantityPrice(const MallSku& sku, std::int64_t quantity) {
    if (quantity < 1 || quantity > kMaxQuantity) return std::nullopt;
    QuantityPrice p;
    p.quantity = quantity;
    p.unitPrice = sku.price;
    p.unitPoints = sku.points;
    if (sku.goods)
        for (const auto& tier : sku.goods->quantityDiscount)
            if (quantity >= tier.quantity) p.unitSpare = tier.sparePerUnit;
    p.unitSpare = std::min(p.unitSpare, p.unitPrice);  // a unit never costs less than nothing
    p.unitAmount = p.unitPrice - p.unitSpare;
    p.totalAmount = p.unitAmount * quantity;
    p.totalSpare = p.unitSpare * quantity;
    p.totalPoints = p.unitPoints * quantity;
    // Also keeps the division below from dividing by zero; without a market price the rate is left
    // unset.
    if (sku.marketPrice > 0) {
        // Tenths of the market price, rounded half up: 59.90 of 119.80 is "5.0".
        const Cents tenths = (p.unitAmount * 200 + sku.marketPrice) / (2 * sku.marketPrice);
        p.discountRate = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    }
    return p;
}

std::optional<QuantityPrice> Catalogue::priceFor(std::string_view productSKUId, std::int64_t quantity) const {
    const MallSku* sku = skuById(productSKUId);
    if (!sku) return std::nullopt;
    return quantityPrice(*sku, quantity);
}

std::optional<Cents> Catalogue::deliveryFee(std::string_view storeId, std::string_view optionId,
                                            Cents goodsAmount) const {
    const MallStore* s = store(storeId);
    const DeliveryOption* o = s ? s->option(optionId) : nullptr;
    // An unknown store, an unknown option and an unavailable one all give no fee. This comes
    // before the free delivery test, so a large order cannot make an unavailable option usable.
    if (!o || !o->isAvailable) return std::nullopt;
    // The threshold itself already counts: with free delivery from 9900, goods for 9900 ship for 0
    // and goods for 9899 pay the option's fee.
    return goodsAmount >= s->freeDeliveryAmount ? 0 : o->deliveryFee;
}

Json Catalogue::resolve(const Json& value, const std::string& base) { return substituteBase(value, base); }

// Parses the stored text of all goods on each call, so its cost grows with the whole catalogue.
// The records come back as loaded, without resolve().
Json Catalogue::goodsJson() const {
    Json all = Json::array();
    for (const auto& g : goods_) all.push_back(g.record());
    return all;
}

// Uses only fields copied at load time, so unlike detailJson it parses no record and suits long
// lists. Numbers are written as strings; the price is that of the opening SKU, while the stock
// adds up all SKUs.
Json Catalogue::summaryJson(const MallGoods& goods, const std::string& base) const {
    Json out = Json::object();
    out["productId"] = goods.productId;
    out["productName"] = goods.productName;
    out["productPicUrl"] = goods.productPicUrl;
    out["productVideoUrl"] = goods.productVideoUrl;
    out["currencyCode"] = "CNY";
    out["price"] = moneyText(goods.price);
    out["marketPrice"] = moneyText(goods.marketPrice);
    out["points"] = std::to_string(goods.points);
    out["stock"] = std::to_string(goods.stock());
    out["returnAmount"] = "0.00";
    out["productImage"] = goods.productImage;
    out["advertMessage"] = goods.advertMessage;
    out["saleCount"] = std::to_string(goods.saleCount);
    out["commentCount"] = std::to_string(goods.commentCount);
    return resolve(out, base);
}

Json Catalogue::detailJson(const MallGoods& goods, const std::string& base) const {
    static const char* const keys[] = {
        "businessType",
        "productId",
        "productCode",
        "productName",
        "productEnName",
        "attributeName1",
        "attributeName2",
        "productSKUArray",
        "productDescription",
        "storeId",
        "storeName",
        "storeEnName",
        "storePhone",
        "brandId",
        "brandName",
        "categoryId",
        "categoryName",
        "categoryEnName",
        "builtPlaceId",
        "builtPlaceName",
        "builtPlaceEnName",
        "praiseCount",
        "collectCount",
        "score",
        "commentCount",
        "saleCount",
        "viewCount",
        "productVideoUrl",
        "productVideoUrlThumbnail",
        "isSupportExpensive",
        "favorCount",
    };
    Json record = goods.record();
    Json out = Json::object();
    for (const char* key : keys)
        if (auto it = record.find(key); it != record.end()) out[key] = std::move(*it);
    return resolve(out, base);
}

// Goes down depth levels below c. At depth 0 there is no "children" key at all, while a category
// without children at a greater depth gets an empty list.
Json Catalogue::categoryJson(const MallCategory& c, const std::string& base, int depth) const {
    Json out = Json::object();
    for (const char* key : {"categoryId", "categoryName", "categoryEnName", "categoryPicUrl", "brief"})
        out[key] = text(*c.record, key);
    // Top categories name "0" as their parent, which is the id of the root made in
    // categoryTreeJson.
    out["parent_id"] = c.parent ? c.parent->categoryId : std::string("0");
    auto n = categoryCounts_.find(c.categoryId);
    // Categories without goods have no entry in the counts, so a miss means 0.
    out["categoryProductCount"] = std::to_string(n == categoryCounts_.end() ? 0 : n->second);
    if (depth > 0) {
        Json children = Json::array();
        for (const auto* child : c.children) children.push_back(categoryJson(*child, base, depth - 1));
        out["children"] = std::move(children);
    }
    return resolve(out, base);
}

// Puts an artificial root above the top categories. Depth 0 gives the root alone, 1 adds the top
// level, and so on down; its count is the number of all goods.
Json Catalogue::categoryTreeJson(const std::string& base, int depth) const {
    Json root = {{"categoryId", "0"},
                 {"categoryName", "全部分类"},
                 {"parent_id", ""},
                 {"categoryProductCount", std::to_string(goods_.size())}};
    if (depth > 0) {
        Json children = Json::array();
        for (const auto* top : tops_) children.push_back(categoryJson(*top, base, depth - 1));
        root["children"] = std::move(children);
    }
    return root;
}

// Takes a name apart into kind, id, size and format: "p/77_300X300.jpg" is kind "p", id "77", 300
// by 300, JPEG. Without a size suffix the full size of the kind applies.
std::optional<PictureSpec> Catalogue::pictureSpec(std::string_view name) const {
    const auto slash = name.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    PictureSpec spec;
    spec.kind = std::string(name.substr(0, slash));
    std::string_view file = name.substr(slash + 1);
    auto kind = pictureKinds().find(spec.kind);
    if (kind == pictureKinds().end()) return std::nullopt;
    if (file.ends_with(".jpg"))
        spec.format = PictureFormat::Jpeg;
    else if (file.ends_with(".png"))
        spec.format = PictureFormat::Png;
    else
        return std::nullopt;
    // Both accepted endings are four characters long.
    file.remove_suffix(4);
    spec.width = kind->second.width;
    spec.height = kind->second.height;
    for (int side : {800, 300, 160}) {
        const std::string suffix = "_" + std::to_string(side) + "X" + std::to_string(side);
        if (file.ends_with(suffix)) {
            file.remove_suffix(suffix.size());
            spec.width = spec.height = side;
            // At most one size suffix is removed. Any other size stays part of the id.
            break;
        }
    }
    spec.id = std::string(file);
    // Refuses names whose id is unknown, so a returned spec always has a job; picture() relies on
    // this when it uses the job without a check.
    if (!pictureJob(spec)) return std::nullopt;
    return spec;
}

// Gathers what the drawing needs: texts, colour and shape, each looked up according to the kind.
// What the id refers to depends on the kind: a picture, goods, a store, a brand, a category or an
// entry of the home page. No result means the id is unknown or has nothing to show.
std::optional<PictureJob> Catalogue::pictureJob(const PictureSpec& spec) const {
    PictureJob job;
    job.kind = spec.kind;
    job.width = spec.width;
    job.height = spec.height;
    job.format = spec.format;
    job.seed = seedOf(spec.id);
    const std::string& k = spec.kind;
    auto shapeOf = [&](const std::string& categoryId) {
        const MallCategory* c = category(categoryId);
        return c ? text(*c->record, "shape") : std::string();
    };
    if (k == "p" || k == "v") {
        const MallGoods* goods = nullptr;
        const MallPicture* picture = nullptr;
        if (k == "p") {
            auto it = pictureOwner_.find(spec.id);
            if (it == pictureOwner_.end()) return std::nullopt;
            goods = it->second;
            for (const auto& p : goods->pictures)
                if (p.id == spec.id) picture = &p;
        } else {
            goods = goodsById(spec.id);
            if (!goods || !goods->hasVideo()) return std::nullopt;
            if (goods->pictures.empty()) throw std::out_of_range("goods " + goods->productId + " has no picture");
            picture = &goods->pictures.front();
        }
        job.title = goods->shortName;
        job.subtitle = picture ? picture->label : std::string();
        job.color = colorFromHex(picture ? picture->color : std::string());
        job.shape = shapeOf(goods->categoryId);
        if (const auto* b = brand(goods->brandId)) job.lines.push_back(b->brandName);
        return job;
    }
    if (k == "tl" || k == "tw") {
        // A banner of a product: its name, advert and silhouette in its colour.
        const MallGoods* goods = goodsById(spec.id);
        if (!goods || goods->pictures.empty()) return std::nullopt;
        job.title = goods->shortName;
        job.subtitle = goods->advertMessage;
        job.color = colorFromHex(goods->pictures.front().color);
        job.shape = shapeOf(goods->categoryId);
        return job;
    }
    if (k == "s" || k == "sb") {
        const MallStore* s = store(spec.id);
        if (!s) return std::nullopt;
        // Null for a store without a brand, in which case the store's own name supplies the title
        // below.
        const MallBrand* b = brand(s->brandId);
        job.color = colorFromHex(text(*s->record, "color"));
        if (k == "s") {
            job.title = firstChars(b ? b->brandName : s->storeName, 2);
            job.subtitle = text(*s->record, "storeEnName");
        } else {
            job.title = s->storeName;
            job.subtitle = text(*s->record, "description");
            // The store's banner borrows its shape from the category of its first goods in file
            // order.
            for (const auto& goods : goods_)
                if (goods.storeId == s->storeId) {
                    job.shape = shapeOf(goods.categoryId);
                    break;
                }
        }
        return job;
    }
    if (k == "b") {
        const MallBrand* b = brand(spec.id);
        if (!b) return std::nullopt;
        job.title = b->brandName;
        job.subtitle = text(*b->record, "brandEnName");
        job.color = colorFromHex(text(*b->record, "color"));
        return job;
    }
    if (k == "c" || k == "ci" || k == "cb") {
        const MallCategory* c = category(spec.id);
        if (!c) return std::nullopt;
        job.title = c->categoryName;
        std::string brief = text(*c->record, "brief");
        // An empty brief is taken from the nearest category above that has one; if none does, the
        // subtitle stays empty.
        for (const MallCategory* up = c->parent; brief.empty() && up; up = up->parent)
            brief = text(*up->record, "brief");
        job.subtitle = brief;
        job.shape = text(*c->record, "shape");
        job.color = colorFromHex(text(*c->record, "color"));
        return job;
    }
    // Reached by "h", "ad", "sv" and "q", whose entries load() registered from the home page.
    auto named = namedPictures_.find(k + "/" + spec.id);
    if (named == namedPictures_.end()) return std::nullopt;
    const Json& r = *named->second;
    job.title = k == "q" ? text(r, "typeName") : text(r, "title");
    job.subtitle = text(r, "subtitle");
    job.shape = text(r, "shape");
    job.color = colorFromHex(text(r, "color"));
    for (const auto& line : listAt(r, "lines"))
        if (line.is_string()) job.lines.push_back(line.get<std::string>());
    return job;
}

// Draws a picture on first request and returns the cached file afterwards, or null for a name that
// does not resolve. Callers share the file, which stays alive while they hold it.
std::shared_ptr<const PictureFile> Catalogue::picture(std::string_view name) const {
    {
        // The lock covers only the lookup and, further down, the insertion. Drawing happens
        // between them without it, so a slow picture does not hold up requests for others.
        std::lock_guard lock(cacheMu_);
        if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    }
    auto spec = pictureSpec(name);
    if (!spec) return nullptr;
    auto job = pictureJob(*spec);
    auto file = std::make_shared<PictureFile>();
    file->bytes = drawPicture(*job);
    file->contentType = spec->format == PictureFormat::Png ? "image/png" : "image/jpeg";
    std::lock_guard lock(cacheMu_);
    // Two threads may have drawn the same picture; the first one kept wins, the bytes are equal.
    return cache_.emplace(std::string(name), std::move(file)).first->second;
}

std::shared_ptr<const PictureFile> Catalogue::video(std::string_view name) const {
    if (!name.ends_with(".mjpeg")) return nullptr;
    // Clips share the cache with pictures. The prefix is not one of the picture kinds, so a clip
    // cannot take the place of a picture's entry.
    const std::string key = "clip/" + std::string(name);
    {
        std::lock_guard lock(cacheMu_);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    }
    // Removes the six characters of ".mjpeg" to get the goods id. Kind "v" makes pictureJob return
    // nothing for goods without a video.
    PictureSpec spec{"v", std::string(name.substr(0, name.size() - 6)), 320, 180, PictureFormat::Jpeg};
    auto job = pictureJob(spec);
    if (!job) return nullptr;
    auto file = std::make_shared<PictureFile>();
    file->bytes = drawClip(*job, 10, kClipBoundary);
    // The boundary announced here must be the one drawClip puts between the frames, or a client
    // could not tell where one ends; both therefore use kClipBoundary.
    file->contentType = std::string("multipart/x-mixed-replace; boundary=") + kClipBoundary;
    std::lock_guard lock(cacheMu_);
    return cache_.emplace(key, std::move(file)).first->second;
}

}  // namespace sandbox
