/*
 * Checks the mall's goods catalogue: money text, fixture data, JSON records, search, paging,
 * quantity prices and freight. The money cases need no server; the others run in a fixture that
 * reads the server's own catalogue. Amounts are handled as whole cents and turned to text only for
 * comparison, so every price check relies on moneyText and parseMoney agreeing. Several checks
 * compare addresses, because search results, SKUs and categories point into the one loaded
 * catalogue instead of holding copies.
 */
#include "SandboxTestSupport.h"
#include "sandbox/lib/mall/Catalogue.h"

#include <fstream>
#include <limits>
#include <set>

namespace sandboxtest {

using sandbox::Catalogue;
using sandbox::Cents;
using sandbox::GoodsOrder;
using sandbox::GoodsQuery;
using sandbox::MallGoods;
using sandbox::moneyText;
using sandbox::pageOf;
using sandbox::parseMoney;

class CatalogueTest : public SandboxTest {
protected:
    // Returns the running server's catalogue by reference, so a test can compare its addresses,
    // and its contents with what the HTTP client gets.
    const Catalogue& catalogue() { return server->catalogue(); }

    // Reduces a result to product ids in their order, so two lists can be compared and a failed
    // comparison prints ids, not pointers.
    static std::vector<std::string> idsOf(const std::vector<const MallGoods*>& goods) {
        std::vector<std::string> ids;
        for (const auto* g : goods) ids.push_back(g->productId);
        return ids;
    }
};

// The first table is checked in both directions. The sign must survive a zero yuan part: -50 cents
// is "-0.50", although its whole part alone has no sign.
TEST(MoneyTest, TextsAreExactYuanWithTwoDecimals) {
    const std::pair<Cents, const char*> texts[] = {
        {0, "0.00"},         {5, "0.05"},    {5990, "59.90"},       {9950, "99.50"},
        {129900, "1299.00"}, {-50, "-0.50"}, {-129901, "-1299.01"},
    };
    for (auto [cents, text] : texts) {
        EXPECT_EQ(moneyText(cents), text);
        EXPECT_EQ(parseMoney(text), cents) << text;
    }
    // The smallest 64-bit amount has no positive counterpart, so writing it by first negating the
    // whole value would overflow.
    EXPECT_EQ(moneyText(std::numeric_limits<Cents>::min()), "-92233720368547758.08");

    // Reading takes shorter forms than writing produces: "59.9" and ".5" are fine. A third decimal
    // is refused, not rounded, and so are signs other than minus, spaces, exponents and numbers
    // too large for Cents.
    const std::pair<const char*, std::optional<Cents>> reads[] = {
        {"59.9", 5990},
        {"59", 5900},
        {".5", 50},
        {"007.10", 710},
        {"0.001", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e3", std::nullopt},
        {"12.3.4", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"+5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    // The quotes in the failure message make an empty text or a stray space visible.
    for (auto [text, cents] : reads) EXPECT_EQ(parseMoney(text), cents) << '"' << text << '"';
    // Three units at 19.99 are exactly 59.97, as no double would give it.
    EXPECT_EQ(moneyText(*parseMoney("19.99") * 3), "59.97");
}

TEST_F(CatalogueTest, KeepsEveryGoodsRecordAsTheFileHasIt) {
    const Catalogue& c = catalogue();
    std::ifstream in(sandbox::defaultDataDir(testsupport::sourceDir()) / "mall" / "goods.json");
    const sandbox::Json file = sandbox::Json::parse(in);
    // Kept as compact text, read back whole, in order, keys in their order.
    EXPECT_EQ(c.goodsJson().dump(), file.dump());
    // An assertion, because the lines below pair the last product here with the last record of the
    // file.
    ASSERT_EQ(c.goods().size(), file.size());
    const MallGoods& g = c.goods().back();
    // The record is read back from the kept text, while the fields checked after it were parsed
    // into members; both must agree with the file. The last product and its last SKU show that
    // positions hold to the end.
    EXPECT_EQ(g.record(), file.back());
    EXPECT_EQ(g.skus.back().record(), file.back()["productSKUArray"].back());
    EXPECT_EQ(g.productPicUrl, file.back()["productPicUrl"]);
    EXPECT_EQ(g.pictures.front().color, file.back()["pictures"][0]["color"]);
}

TEST_F(CatalogueTest, HoldsOneConsistentCatalogueWithEveryKindOfGoods) {
    const Catalogue& c = catalogue();
    // Asking for the same directory must return the very object the server uses, hence the
    // comparison of addresses, not contents.
    EXPECT_EQ(&c, &Catalogue::shared(sandbox::defaultDataDir(testsupport::sourceDir()) / "mall"));
    EXPECT_GE(c.goods().size(), 200u);
    EXPECT_GE(c.stores().size(), 20u);
    EXPECT_GE(c.topCategories().size(), 10u);
    for (const auto* top : c.topCategories())
        for (const auto* second : top->children) {
            EXPECT_EQ(second->level, 2);
            // The path of a third-level category starts at its top category, and must lead to the
            // same object the tree was walked from.
            for (const auto* third : second->children) EXPECT_EQ(c.categoryPath(third->categoryId).front(), top);
        }

    // Each entry is the number of distinct first and second attribute values of a product, so {3,
    // 4} stands for a product with 12 SKUs.
    std::set<std::pair<std::size_t, std::size_t>> matrices;
    bool outOfStock = false, tiers = false, video = false, offers = false;
    for (const auto& g : c.goods()) {
        // Read once per product: a SKU's own record() reads the whole product again.
        const sandbox::Json record = g.record();
        const sandbox::Json& skuRecords = record.at("productSKUArray");
        std::set<std::string> values1, values2;
        for (const auto& sku : g.skus) {
            values1.insert(sku.attributeValue1);
            values2.insert(sku.attributeValue2);
            outOfStock |= sku.stock == 0;
            EXPECT_EQ(c.skuById(sku.productSKUId), &sku);
            // The SKU points back to its product inside the catalogue. The loops must take
            // products and SKUs by reference, since a copy would have another address and fail
            // these checks.
            EXPECT_EQ(sku.goods, &g);
            EXPECT_GT(sku.marketPrice, sku.price) << sku.productSKUId;
            // Fixture money is written exactly as the sandbox writes it back.
            for (const char* key : {"price", "marketPrice"}) {
                // A SKU's index is its position in the product's productSKUArray, which is how its
                // raw record is found.
                const sandbox::Json& text = skuRecords.at(sku.index).at(key);
                EXPECT_EQ(moneyText(*parseMoney(text.get<std::string>())), text) << sku.productSKUId;
            }
        }
        // Every combination of the two values needs its SKU: 3 first values and 4 second values
        // require 12, and a missing one leaves 11.
        EXPECT_EQ(values1.size() * values2.size(), g.skus.size()) << g.productId << " is not a full matrix";
        matrices.insert({values1.size(), values2.size()});
        tiers |= !g.quantityDiscount.empty();
        video |= g.hasVideo();
        offers |= !record.at("productSKUWebPriceArray").empty();
        EXPECT_FALSE(g.keywords.empty()) << g.productId;
        EXPECT_EQ(c.goodsById(g.productId), &g);
    }
    EXPECT_TRUE(matrices.count({1, 1}));
    EXPECT_TRUE(matrices.count({1, 3}));
    EXPECT_TRUE(matrices.count({3, 4}));
    EXPECT_TRUE(matrices.count({20, 20}));
    EXPECT_TRUE(outOfStock && tiers && video && offers);

    // Boards "01" to "15", each with items.
    std::set<std::string> codes;
    for (const auto& board : c.home().at("boards")) {
        codes.insert(board.at("boardCode").get<std::string>());
        EXPECT_FALSE(board.at("programPOList").empty());
    }
    EXPECT_EQ(codes.size(), 15u);

    // What the home page and the flash sales name exists: goods of items, hot keywords' results.
    for (const auto& board : c.home().at("boards"))
        for (const auto& item : board.at("programPOList")) {
            // The prefix decides what an item opens: rfind at position 0 tests for it, and substr
            // drops its 10 or 8 characters. Urls of other forms are not checked here.
            const std::string url = item.at("url");
            if (url.rfind("productId=", 0) == 0) {
                EXPECT_TRUE(c.goodsById(url.substr(10))) << url;
            }
            if (url.rfind("keyword=", 0) == 0) {
                GoodsQuery q;
                q.keyword = url.substr(8);
                EXPECT_FALSE(c.search(q).empty()) << url;
            }
        }
    for (const auto& keyword : c.hotKeywords()) {
        GoodsQuery q;
        q.keyword = keyword;
        EXPECT_FALSE(c.search(q).empty()) << keyword;
    }
    std::size_t longestSale = 0;
    for (const auto& activity : c.home().at("seckillActivities")) {
        longestSale = std::max(longestSale, activity.at("goods").size());
        for (const auto& item : activity.at("goods"))
            EXPECT_TRUE(c.goodsById(item.at("productCode").get<std::string>()));
    }
    EXPECT_GT(longestSale, 40u);  // three pages of 20

    auto reply = parse(client->Get("/sandbox/mall/catalogue"));
    EXPECT_EQ(reply["goods"], c.goods().size());
    EXPECT_EQ(reply["stores"], c.stores().size());
}

TEST_F(CatalogueTest, RecordsComeOutWithTheServersAddress) {
    const Catalogue& c = catalogue();
    const std::string base = server->baseUrl();
    const MallGoods* phone = c.goodsById("100001");
    ASSERT_TRUE(phone);
    Json summary = c.summaryJson(*phone, base);
    EXPECT_EQ(summary["productPicUrl"], base + "/img/p/100001-1.jpg");
    EXPECT_EQ(summary["productImage"]["imageUrl"], base + "/img/p/100001-1");
    EXPECT_EQ(summary["price"], moneyText(phone->price));

    Json detail = c.detailJson(*phone, base);
    // The fixtures write the server's address as a placeholder; none may be left in the text once
    // the base address is put in.
    EXPECT_EQ(detail.dump().find("{sandbox}"), std::string::npos);
    EXPECT_EQ(detail["productSKUArray"].size(), phone->skus.size());
    EXPECT_EQ(detail["storeName"], c.store(phone->storeId)->storeName);
    const auto& sku = phone->skus.front();
    EXPECT_EQ(sku.attributesText(), "颜色: " + sku.attributeValue1 + " 版本: " + sku.attributeValue2);
    // The first product without a second attribute is enough: its text must stop after the first
    // name and value.
    for (const auto& g : c.goods())
        if (g.record().at("attributeName2") == "") {
            EXPECT_EQ(g.skus.front().attributesText(),
                      g.record().at("attributeName1").get<std::string>() + ": " + g.skus.front().attributeValue1);
            break;
        }
    // The search keywords stay inside the catalogue and are not part of what a client gets.
    EXPECT_FALSE(detail.contains("keywords"));

    auto served = parse(client->Get("/sandbox/mall/goods?productId=100001"));
    EXPECT_EQ(served, detail);
    EXPECT_EQ(parse(client->Get("/sandbox/mall/goods?productId=1"))["status"], "404");

    Json tree = c.categoryTreeJson(base, 3);
    EXPECT_EQ(tree["children"].size(), c.topCategories().size());
    const Json& top = tree["children"][0];
    EXPECT_EQ(top["categoryPicUrl"].get<std::string>().rfind(base + "/img/cb/", 0), 0u);
    // Counts are sent as text, so they are converted before adding. The children's counts must add
    // up to their parent's, which fails if a product is counted twice or left out.
    std::int64_t inChildren = 0;
    for (const auto& child : top["children"])
        inChildren += std::stoll(child["categoryProductCount"].get<std::string>());
    EXPECT_EQ(std::to_string(inChildren), top["categoryProductCount"]);
    // Depth 0 leaves the children key out altogether, not as an empty list.
    EXPECT_FALSE(c.categoryJson(*c.topCategories()[0], base, 0).contains("children"));
}

TEST_F(CatalogueTest, SearchMatchesChineseWordsAndFilters) {
    const Catalogue& c = catalogue();
    auto byKeyword = [&](const std::string& keyword) {
        GoodsQuery q;
        q.keyword = keyword;
        return c.search(q);
    };
    auto found = byKeyword("蓝牙耳机");
    ASSERT_FALSE(found.empty());
    for (const auto* g : found) EXPECT_EQ(c.category(g->categoryId)->categoryName, "耳机") << g->productName;

    // Every word must occur; goods named with all of them come first.
    found = byKeyword("星耀　手机");  // ideographic space
    ASSERT_FALSE(found.empty());
    EXPECT_NE(found.front()->productName.find("手机"), std::string::npos);
    // A word may be met by the brand or the store, so the later results are held to these and only
    // the first one to having the word in its name.
    for (const auto* g : found) EXPECT_TRUE(g->brandId == "3001" || g->storeId == "2002") << g->productName;

    EXPECT_FALSE(byKeyword("ipa").empty());  // "IPA精酿"
    EXPECT_TRUE(byKeyword("蓝牙耳机 红酒").empty());

    GoodsQuery q;
    // A top category takes in the goods of the levels below it. Their ids start with its own, as
    // 140101 does with 14.
    q.categoryId = "14";
    found = c.search(q);
    EXPECT_GE(found.size(), 41u);  // three pages of 20
    for (const auto* g : found) EXPECT_EQ(g->categoryId.substr(0, 2), "14");
    // The loop above shows that nothing foreign was found; this one shows that nothing of 140101
    // was missed.
    for (const auto& g : c.goods()) {
        if (g.categoryId == "140101") {
            EXPECT_NE(std::find(found.begin(), found.end(), &g), found.end());
        }
    }

    q = {};
    // The brands are alternatives to each other, while the store is a further condition on all of
    // them.
    q.brandIds = {"3001", "3002"};
    q.storeId = "2001";
    found = c.search(q);
    for (const auto* g : found) {
        EXPECT_TRUE(g->brandId == "3001" || g->brandId == "3002");
        EXPECT_EQ(g->storeId, "2001");
    }

    // Starting from an empty query drops the brand and store filters. The bounds are cents, 100.00
    // to 200.00 yuan, and the order is ascending unless told otherwise.
    q = {};
    q.lowPrice = 10000;
    q.highPrice = 20000;
    q.order = GoodsOrder::Price;
    found = c.search(q);
    ASSERT_GE(found.size(), 2u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_GE(found[i]->price, 10000);
        EXPECT_LE(found[i]->price, 20000);
        if (i) {
            EXPECT_LE(found[i - 1]->price, found[i]->price);
        }
    }
    q = {};
    q.order = GoodsOrder::Sales;
    q.ascending = false;
    found = c.search(q);
    EXPECT_EQ(found.size(), c.goods().size());
    for (std::size_t i = 1; i < found.size(); ++i) EXPECT_GE(found[i - 1]->saleCount, found[i]->saleCount);
    // Only the sort key changes; the query is still descending, so the newest listing comes first.
    // Equal neighbours are allowed.
    q.order = GoodsOrder::ListingTime;
    found = c.search(q);
    for (std::size_t i = 1; i < found.size(); ++i) EXPECT_GE(found[i - 1]->listingTime, found[i]->listingTime);

    auto suggested = c.suggestions("耳机");
    ASSERT_FALSE(suggested.empty());
    EXPECT_EQ(suggested.front().rfind("耳机", 0), 0u);  // those starting with the text first
    EXPECT_LE(c.suggestions("a", 3).size(), 3u);
}

TEST_F(CatalogueTest, PagesCoverTheListOnceInOrder) {
    GoodsQuery digital;
    digital.categoryId = "11";
    auto all = catalogue().search(digital);
    ASSERT_GT(all.size(), 40u);
    std::vector<const MallGoods*> joined;
    std::int64_t pageNo = 1;
    // Walks the pages until one says there is no more. The size check comes after the break
    // because the last page may be short: 41 goods would make pages of 20, 20 and 1.
    for (;; ++pageNo) {
        auto page = pageOf(all, pageNo, 20);
        EXPECT_EQ(page.totalCount, all.size());
        joined.insert(joined.end(), page.items.begin(), page.items.end());
        if (!page.hasMore) break;
        EXPECT_EQ(page.items.size(), 20u);
    }
    EXPECT_GE(pageNo, 3);
    EXPECT_EQ(idsOf(joined), idsOf(all));
    EXPECT_TRUE(pageOf(all, pageNo + 1, 20).items.empty());
    // Multiplying such a page number by such a page size would overflow 64 bits; the answer must
    // still be an empty page.
    EXPECT_TRUE(
        pageOf(all, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max()).items.empty());
    EXPECT_EQ(idsOf(pageOf(all, 0, 6).items), idsOf(pageOf(all, 1, 6).items));  // below the first page
    // With 0 as the last argument pages count from 0, so page 0 here holds the same goods as page
    // 1 in the usual numbering.
    EXPECT_EQ(idsOf(pageOf(all, 0, 6, 0).items), idsOf(pageOf(all, 1, 6).items));
    EXPECT_TRUE(pageOf(all, 1, 0).items.empty());
}

// A list shows the price the product detail opens at: the first SKU of a first value marked major,
// else the first SKU; a major SKU further down (here the sold-out 6500.00 one) is not what opens.
TEST_F(CatalogueTest, AListedPriceIsThePriceTheProductOpensAt) {
    const std::pair<const char*, const char*> listed[] = {{"100002", "5500.00"}, {"100001", "6399.00"}};
    for (auto [id, price] : listed) {
        const MallGoods* g = catalogue().goodsById(id);
        ASSERT_TRUE(g) << id;
        EXPECT_EQ(moneyText(g->price), price) << id;
        EXPECT_EQ(catalogue().summaryJson(*g, "")["price"], price) << id;
    }
}

TEST_F(CatalogueTest, QuantityDiscountPricesAreExact) {
    MallGoods goods;
    // Each tier is the quantity it starts at and the cents taken off every unit. The SKU reaches
    // the tiers through its goods pointer, so changing them below changes its prices.
    goods.quantityDiscount = {{2, 300}, {5, 700}};
    sandbox::MallSku sku;
    sku.price = 5990;
    sku.marketPrice = 11980;
    sku.points = 12;
    sku.goods = &goods;
    struct Case {
        std::int64_t quantity;
        Cents unit, total, spare;
        std::int64_t points;
        const char* rate;
    };
    // For 5 units the second tier applies: 5990 - 700 = 5290 each, 26450 in all, 3500 spared and 5
    // x 12 = 60 points. The rate is tenths of the market price: 5290 / 11980 x 10 = 4.42, shown as
    // "4.4".
    const Case cases[] = {
        {1, 5990, 5990, 0, 12, "5.0"},
        {2, 5690, 11380, 600, 24, "4.7"},  // 4.7495 rounds down
        {4, 5690, 22760, 1200, 48, "4.7"},
        {5, 5290, 26450, 3500, 60, "4.4"},
        {9999, 5290, 52894710, 6999300, 119988, "4.4"},
    };
    for (const auto& c : cases) {
        auto p = Catalogue::quantityPrice(sku, c.quantity);
        ASSERT_TRUE(p) << c.quantity;
        EXPECT_EQ(p->unitAmount, c.unit);
        EXPECT_EQ(p->totalAmount, c.total);
        EXPECT_EQ(p->totalSpare, c.spare);
        EXPECT_EQ(p->totalPoints, c.points);
        EXPECT_EQ(p->discountRate, c.rate);
    }
    // Quantities outside 1 to kMaxQuantity get no price at all, not a price of zero.
    EXPECT_FALSE(Catalogue::quantityPrice(sku, 0));
    EXPECT_FALSE(Catalogue::quantityPrice(sku, Catalogue::kMaxQuantity + 1));

    sku.price = sku.marketPrice = 1000;
    goods.quantityDiscount = {{2, 55}};
    EXPECT_EQ(Catalogue::quantityPrice(sku, 2)->discountRate, "9.5");  // 9.45 rounds half up
    goods.quantityDiscount = {{2, 5000}};
    EXPECT_EQ(Catalogue::quantityPrice(sku, 2)->unitAmount, 0);  // never below nothing
    // Without a market price there is nothing to divide by, so the rate is left empty.
    sku.marketPrice = 0;
    EXPECT_EQ(Catalogue::quantityPrice(sku, 1)->discountRate, "");

    // A fixture product: the tier it states applies from its quantity on.
    const Catalogue& catalogue = this->catalogue();
    // Takes the first product with tiers. One unit below the tier still costs the full price,
    // which needs a tier starting at 2 or more, as there is no price for a quantity of 0.
    for (const auto& g : catalogue.goods()) {
        if (g.quantityDiscount.empty()) continue;
        const auto& tier = g.quantityDiscount.front();
        const auto& s = g.skus.front();
        EXPECT_EQ(catalogue.priceFor(s.productSKUId, tier.quantity - 1)->unitAmount, s.price);
        auto p = catalogue.priceFor(s.productSKUId, tier.quantity);
        EXPECT_EQ(p->totalAmount, (s.price - tier.sparePerUnit) * tier.quantity);
        break;
    }
    EXPECT_FALSE(catalogue.priceFor("nope", 1));
}

TEST_F(CatalogueTest, FreightIsFreeFromTheStoresAmount) {
    const Catalogue& c = catalogue();
    const sandbox::MallStore* store = nullptr;
    // Picks a store whose major option costs something and which has a free delivery amount;
    // otherwise both sides of the limit could give 0. The pointer stays valid because the loop
    // refers to the catalogue's own stores.
    for (const auto& s : c.stores())
        if (s.freeDeliveryAmount > 0 && s.majorOption() && s.majorOption()->deliveryFee > 0) store = &s;
    ASSERT_TRUE(store);
    const auto* option = store->majorOption();
    // One cent below the amount the full fee is due; reaching it exactly already makes delivery
    // free.
    EXPECT_EQ(c.deliveryFee(store->storeId, option->id, store->freeDeliveryAmount - 1), option->deliveryFee);
    EXPECT_EQ(c.deliveryFee(store->storeId, option->id, store->freeDeliveryAmount), 0);
    EXPECT_FALSE(c.deliveryFee(store->storeId, "nope", 0));
    EXPECT_FALSE(c.deliveryFee("nope", option->id, 0));
    for (const auto& s : c.stores())
        for (const auto& o : s.deliveryOptions)
            if (!o.isAvailable) {
                // An option marked unavailable is refused like an unknown one, even though the
                // store lists it.
                EXPECT_FALSE(c.deliveryFee(s.storeId, o.id, 0));
            }
}

}  // namespace sandboxtest
