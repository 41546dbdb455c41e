#pragma once
#include "sandbox/lib/Money.h"
#include "sandbox/lib/mall/PictureDrawing.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

using Json = nlohmann::ordered_json;

struct MallGoods;

// One SKU: one combination of the product's two attribute values.
struct MallSku {
    std::string productSKUId;
    std::string attributeValue1;
    std::string attributeValue2;
    Cents price = 0;          // one unit, before any quantity discount
    Cents marketPrice = 0;    // the "网络指导价"
    std::int64_t points = 0;  // cash coupons of one unit
    std::int64_t stock = 0;   // 0: out of stock
    bool isMajor = false;
    const MallGoods* goods = nullptr;  // the product it belongs to
    std::size_t index = 0;             // its place in the product's "productSKUArray"
    // The first entry of its "productSKUImagArray", "{sandbox}" unresolved; an empty object when it
    // has none. Kept apart so a cart or order line need not read the whole record.
    Json picture = Json::object();

    // Its entry of "productSKUArray" in goods.json, "{sandbox}" unresolved (read anew each call).
    Json record() const;

    // "颜色: 曜石黑 版本: 8GB+256GB": each attribute with a name and a value, as cart lines and
    // order lines describe a SKU.
    std::string attributesText() const;
};

// "Buy more, save more": from `quantity` units on, each unit costs `sparePerUnit` less.
struct QuantityTier {
    std::int64_t quantity = 0;
    Cents sparePerUnit = 0;
};

// A picture of a product: its id ("100001-1"), the label and the colour it is drawn with.
struct MallPicture {
    std::string id;
    std::string label;
    std::string color;
};

struct MallGoods {
    std::string productId;
    std::string productCode;
    std::string productName;
    std::string shortName;      // what its pictures show
    std::string advertMessage;  // the subtitle
    std::string storeId;
    std::string brandId;
    std::string categoryId;   // a third-level category
    std::string listingTime;  // "yyyy-MM-dd HH:mm:ss": the order of "上架时间"
    std::string attributeName1, attributeName2;
    std::string productPicUrl, productVideoUrl;  // "{sandbox}" unresolved
    Json productImage;                           // its "productImage" record, unresolved
    std::vector<std::string> keywords;
    std::vector<MallPicture> pictures;
    Cents price = 0;  // the list price: that of the major SKU
    Cents marketPrice = 0;
    std::int64_t points = 0;
    std::int64_t saleCount = 0;
    std::int64_t commentCount = 0;
    bool priceGuarantee = false;                 // "isSupportExpensive" is "1"
    std::vector<MallSku> skus;                   // in fixture order
    std::vector<QuantityTier> quantityDiscount;  // by rising quantity; empty: no quantity discount
    // Its goods.json entry as compact JSON text: the whole file as a tree took four times the room.
    std::string recordText;

    // Its goods.json entry, "{sandbox}" unresolved (read anew from recordText each call).
    Json record() const;
    const MallSku& majorSku() const;  // the first SKU marked major, else the first
    // The SKU the product detail opens at, whose price lists show: among the first SKU of each first
    // attribute value the one marked major, else the very first.
    const MallSku& openingSku() const;
    std::int64_t stock() const;  // all SKUs together
    bool hasVideo() const;
};

struct DeliveryOption {
    std::string id;
    std::string deliveryName;
    Cents deliveryFee = 0;
    bool isMajor = false;
    bool isAvailable = true;
};

struct MallStore {
    std::string storeId;
    std::string storeName;
    std::string brandId;           // the brand of a flagship store, "" otherwise
    Cents freeDeliveryAmount = 0;  // goods of this amount or more ship free (0: always free)
    std::vector<DeliveryOption> deliveryOptions;
    const Json* record = nullptr;

    const DeliveryOption* option(std::string_view id) const;
    const DeliveryOption* majorOption() const;
};

struct MallBrand {
    std::string brandId;
    std::string brandName;
    const Json* record = nullptr;
};

struct MallCategory {
    std::string categoryId;
    std::string categoryName;
    int level = 1;  // 1 top, 2 second, 3 third
    const MallCategory* parent = nullptr;
    std::vector<const MallCategory*> children;
    const Json* record = nullptr;  // its categories.json node (with its "children")
};

// The price of a quantity of one SKU after the quantity discount.
struct QuantityPrice {
    std::int64_t quantity = 0;
    Cents unitPrice = 0;   // list price of one unit
    Cents unitSpare = 0;   // the saving on one unit
    Cents unitAmount = 0;  // unitPrice - unitSpare
    std::int64_t unitPoints = 0;
    Cents totalAmount = 0;  // unitAmount x quantity
    Cents totalSpare = 0;
    std::int64_t totalPoints = 0;
    std::string discountRate;  // unitAmount / marketPrice x 10, one decimal, rounded half up ("8.5"); "" without
                               // a market price
};

enum class GoodsOrder { Relevance, Price, Sales, ListingTime };

struct GoodsQuery {
    std::string keyword;                // words split at blanks; every word must occur (ASCII case ignored)
    std::string categoryId;             // that category or any below it
    std::vector<std::string> brandIds;  // any of them
    std::string storeId;
    std::optional<Cents> lowPrice;   // list price at least this
    std::optional<Cents> highPrice;  // list price at most this
    GoodsOrder order = GoodsOrder::Relevance;
    bool ascending = true;  // for Price, Sales and ListingTime
};

// One page of a longer list.
template <class T>
struct Page {
    std::vector<T> items;
    std::size_t totalCount = 0;
    std::int64_t pageNo = 0;
    std::int64_t pageSize = 0;
    bool hasMore = false;  // a later page has items
};

// Page `pageNo` of `all`, pages numbered from `firstPageNo` (1 for most lists, 0 for some). A page
// number below the first counts as the first; a page size below 1 gives an empty page.
template <class T>
Page<T> pageOf(const std::vector<T>& all, std::int64_t pageNo, std::int64_t pageSize, std::int64_t firstPageNo = 1) {
    Page<T> page;
    page.totalCount = all.size();
    page.pageNo = pageNo < firstPageNo ? firstPageNo : pageNo;
    page.pageSize = pageSize;
    if (pageSize < 1) return page;
    const auto size = static_cast<std::uint64_t>(pageSize);
    const auto index = static_cast<std::uint64_t>(page.pageNo - firstPageNo);
    if (index >= all.size() / size + 1) return page;  // also keeps index * size from overflowing
    const std::uint64_t begin = index * size;
    if (begin >= all.size()) return page;
    const std::uint64_t end = std::min<std::uint64_t>(all.size(), begin + size);
    page.items.assign(all.begin() + static_cast<std::ptrdiff_t>(begin), all.begin() + static_cast<std::ptrdiff_t>(end));
    page.hasMore = end < all.size();
    return page;
}

// A drawn picture or clip and its content type.
struct PictureFile {
    std::string bytes;
    std::string contentType;
};

// What a picture address names, without drawing it.
struct PictureSpec {
    std::string kind;
    std::string id;
    int width = 0;
    int height = 0;
    PictureFormat format = PictureFormat::Jpeg;
};

// The one goods catalogue of the sandbox's mall, read from <data>/mall/*.json. Immutable after
// loading, so every const member may be used from any thread; pictures are drawn on first request
// and kept.
class Catalogue {
public:
    // The catalogue of a folder, loaded on first use and kept for the process (thread safe).
    // Throws std::runtime_error when a file is missing or inconsistent.
    static const Catalogue& shared(const std::filesystem::path& dir);

    explicit Catalogue(const std::filesystem::path& dir);
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Lookups; nullptr when there is no such entry.
    const std::vector<MallGoods>& goods() const { return goods_; }
    const MallGoods* goodsById(std::string_view productId) const;
    const MallSku* skuById(std::string_view productSKUId) const;
    const std::vector<MallStore>& stores() const { return stores_; }
    const MallStore* store(std::string_view storeId) const;
    const std::vector<MallBrand>& brands() const { return brands_; }
    const MallBrand* brand(std::string_view brandId) const;
    const std::vector<const MallCategory*>& topCategories() const { return tops_; }
    const MallCategory* category(std::string_view categoryId) const;
    // From the top category down to this one; empty for an unknown id.
    std::vector<const MallCategory*> categoryPath(std::string_view categoryId) const;
    // Whether the goods sit in the category or below it.
    bool inCategory(const MallGoods& goods, std::string_view categoryId) const;

    // Goods matching the query, in its order (ties in catalogue order). Relevance puts goods whose
    // name holds every word before the others.
    std::vector<const MallGoods*> search(const GoodsQuery& query) const;
    // Short names and keywords containing `text`, those starting with it first; at most `limit`.
    std::vector<std::string> suggestions(std::string_view text, std::size_t limit = 10) const;
    const std::vector<std::string>& hotKeywords() const { return hotKeywords_; }

    // Price of `quantity` units of a SKU; nothing for an unknown SKU or a quantity outside 1..kMaxQuantity.
    static constexpr std::int64_t kMaxQuantity = 9999;
    std::optional<QuantityPrice> priceFor(std::string_view productSKUId, std::int64_t quantity) const;
    static std::optional<QuantityPrice> quantityPrice(const MallSku& sku, std::int64_t quantity);
    // Freight of a store's delivery option for goods of `goodsAmount`: 0 from the store's
    // free-delivery amount on. Nothing for an unknown store or option or one that cannot deliver.
    std::optional<Cents> deliveryFee(std::string_view storeId, std::string_view optionId, Cents goodsAmount) const;

    // The files as loaded, "{sandbox}" unresolved (resolve() them before they go into a reply).
    const Json& home() const { return home_; }  // boards, hot keywords, flash sales, channels, service promises
    const Json& categoriesJson() const { return categoriesJson_; }
    const Json& brandsJson() const { return brandsJson_; }
    const Json& storesJson() const { return storesJson_; }
    Json goodsJson() const;  // made anew from each goods' record

    // Every "{sandbox}" in `value` replaced by `base` (Server::baseUrl()).
    static Json resolve(const Json& value, const std::string& base);

    // Reply-shaped records, resolved. A list entry: productId, productName, productPicUrl,
    // productVideoUrl, currencyCode, price, marketPrice, points, stock, returnAmount, productImage,
    // advertMessage, saleCount, commentCount.
    Json summaryJson(const MallGoods& goods, const std::string& base) const;
    // The product detail with every SKU (the detail's own keys only; no member's praise or favourite).
    Json detailJson(const MallGoods& goods, const std::string& base) const;
    // A category node with "children" `depth` levels down (0: no "children" key), "parent_id" and
    // "categoryProductCount" (goods in it and below it).
    Json categoryJson(const MallCategory& category, const std::string& base, int depth) const;
    // The root of the tree ("categoryId" "0") with the top categories `depth` levels down.
    Json categoryTreeJson(const std::string& base, int depth) const;

    // Pictures: `name` is the part of the address after "/img/": "<kind>/<id>[_<N>X<N>].<jpg|png>",
    // N one of 800, 300, 160. Nothing for a name the catalogue does not give out.
    std::optional<PictureSpec> pictureSpec(std::string_view name) const;
    std::shared_ptr<const PictureFile> picture(std::string_view name) const;
    // The clip of a product's video: `name` is the part after "/media/v/" ("100001.mjpeg").
    std::shared_ptr<const PictureFile> video(std::string_view name) const;
    static constexpr const char* kClipBoundary = "vantoriaframe";

private:
    void load(const std::filesystem::path& dir);
    void loadCategories(const Json& nodes, const MallCategory* parent, int level);
    std::optional<PictureJob> pictureJob(const PictureSpec& spec) const;

    void addGoods(const Json& g);

    Json categoriesJson_, brandsJson_, storesJson_, home_;
    std::vector<MallGoods> goods_;
    std::vector<MallStore> stores_;
    std::vector<MallBrand> brands_;
    std::vector<std::unique_ptr<MallCategory>> categories_;
    std::vector<const MallCategory*> tops_;
    std::vector<std::string> hotKeywords_;
    std::map<std::string, std::size_t, std::less<>> goodsIndex_, storeIndex_, brandIndex_;
    std::map<std::string, const MallSku*, std::less<>> skuIndex_;
    std::map<std::string, const MallCategory*, std::less<>> categoryIndex_;
    std::map<std::string, const MallGoods*, std::less<>> pictureOwner_;  // product picture id -> product
    std::map<std::string, const Json*, std::less<>> namedPictures_;      // "kind/id" of banners, promises ...
    std::map<std::string, std::int64_t, std::less<>> categoryCounts_;

    mutable std::mutex cacheMu_;
    mutable std::map<std::string, std::shared_ptr<const PictureFile>, std::less<>> cache_;
};

}  // namespace sandbox
