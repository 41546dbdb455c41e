/*
 * Maps a product detail from JSON, tracks the chosen SKU in a matrix of two attributes, and
 * measures the option buttons that show it. initWithDictionary maps the fields, builds the picture
 * lists and then picks a default SKU. The choice is held in currentsSUK and two positions, which
 * setCurrentSKUWithSKUId updates together. Reading the SKU groups can itself set currentsSUK when
 * there is none, so the order of those calls matters.
 */
#include "HttpKit/Product/KXMallGoodsDetail.h"

#include "HttpKit/HttpKitSupport.h"
#include "core/Constants.h"
#include "core/TextSizing.h"
#include "core/views/MainScreen.h"
#include "platform/gfx/Font.h"

namespace {

// An absent text and an empty one count as different, though value_or turns both into ""; two
// absent texts are equal.
bool sameText(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a.value_or("") == b.value_or("") && a.has_value() == b.has_value();
}

}  // namespace

double skuOptionWidth(std::string_view text) {
    // The measuring box is 70 narrower than the screen, so a text that fills it comes, with the 30
    // added, to exactly skuOptionRowLimit. A measured 20 gives 60, and 50 gives 80.
    double w =
        getWidthWithFontConstrainedToSize(text, gfx::Font::system(14), gfx::Size{mainScreenBounds().width() - 70, 20});
    return w < 30 ? 60 : w + 30;
}

double skuOptionRowLimit() { return mainScreenBounds().width() - 40; }

double skuOptionGroupHeight(const std::vector<std::string>& texts) {
    const double limit = skuOptionRowLimit();
    double x = 0;
    int extraLines = 0;
    for (const auto& t : texts) {
        if (t.empty()) continue;
        // The gap after an option counts towards the limit too. With a limit of 335 and three
        // steps of 120, the third would reach 360, so it starts a new line and the group is 34 +
        // 36 = 70 high.
        double step = skuOptionWidth(t) + kSkuOptionGap;
        if (x + step > limit) {
            ++extraLines;
            x = step;
        } else {
            x += step;
        }
    }
    return kSkuOptionLineStep * extraLines + 36;
}

bool KXMallGoodsDetail::supportsPriceGuarantee() const {
    return isSupportExpensive && fnd::intValue(*isSupportExpensive) == 1;
}

void KXMallGoodsDetail::readFields(httpkit::ModelReader& r) {
    KXProductDetailSummary::readFields(r);
    r.text("productDescription", productDescription);
    r.text("storeId", storeId);
    r.text("storeName", storeName);
    r.text("storeEnName", storeEnName);
    r.text("storePhone", storePhone);
    r.text("brandId", brandId);
    r.text("brandName", brandName);
    r.text("categoryId", categoryId);
    r.text("categoryName", categoryName);
    r.text("categoryEnName", categoryEnName);
    r.text("builtPlaceId", builtPlaceId);
    r.text("builtPlaceName", builtPlaceName);
    r.text("builtPlaceEnName", builtPlaceEnName);
    r.text("productOrderUrl", productOrderUrl);
    r.text("discount", discount_);
    r.boolean("isPraise", isPraise);
    r.text("praiseCount", praiseCount);
    r.boolean("isCollect", isCollect);
    r.text("collectCount", collectCount);
    r.text("score", score);
    r.text("commentCount", commentCount);
    r.text("saleCount", saleCount);
    r.text("viewCount", viewCount);
    r.text("productVideoUrl", productVideoUrl);
    r.text("productVideoUrlThumbnail", productVideoUrlThumbnail);
    r.text("isSupportExpensive", isSupportExpensive);
    r.text("favorCount", favorCount_);
}

std::shared_ptr<KXMallGoodsDetail> KXMallGoodsDetail::initWithDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    fnd::Value copy = httpkit::liftExpandedResponse(dict);
    auto detail = KXMallGoodsDetail::create();
    httpkit::ModelReader reader(copy);
    detail->readFields(reader);
    // A failed mapping drops the whole record; the two steps below read the mapped SKUs, so they
    // run only after this check.
    if (!reader.ok()) return nullptr;
    detail->buildPictureLists();
    detail->chooseDefaultSKU();
    return detail;
}

void KXMallGoodsDetail::buildPictureLists() {
    for (const auto& sku : productSKUArray) {
        for (const auto& picture : sku->productSKUImagArray) {
            // Skipping before the three pushes keeps the lists parallel: one index means the same
            // picture in each size.
            if (!picture.imageUrl) continue;
            bigImgList.push_back(imageSizedURL(*picture.imageUrl, kImageSizeBig));
            midImgList.push_back(imageSizedURL(*picture.imageUrl, kImageSizeMiddle));
            smallImgList.push_back(imageSizedURL(*picture.imageUrl, kImageSizeSmall));
        }
    }
}

void KXMallGoodsDetail::chooseDefaultSKU() {
    // This call already makes the first head current when there is none; the loop then replaces it
    // with the first head marked isMajor, if one exists.
    const auto& heads = attribute1List();
    for (size_t i = 0; i < heads.size(); ++i) {
        if (heads[i]->isMajor) {
            currentsSUK = heads[i];
            selectAtt1Index = static_cast<int64_t>(i);
            break;
        }
    }
    if (selectAtt2Index == 0 && currentsSUK) {
        if (auto p = positionOfValue2(attributeWithId(currentsSUK->attributeValue1))) selectAtt2Index = *p;
    }
}

// currentsSUK must be set, as it is dereferenced for the comparison; both callers check it first.
// The match is on the second value, not the SKU id, so the first SKU with an equal value gives the
// position.
std::optional<int64_t> KXMallGoodsDetail::positionOfValue2(
    const std::vector<std::shared_ptr<KXProductSKU>>& group) const {
    for (size_t i = 0; i < group.size(); ++i)
        if (sameText(group[i]->attributeValue2, currentsSUK->attributeValue2)) return static_cast<int64_t>(i);
    return std::nullopt;
}

const std::vector<std::shared_ptr<KXProductSKU>>& KXMallGoodsDetail::attribute1List() {
    if (!attribute1List_.empty()) return attribute1List_;
    // First values of red, red, blue keep the first and third SKU. SKUs without a first value are
    // left out, and an empty result is not kept, so the next call scans again.
    std::vector<std::string> seen;
    for (const auto& sku : productSKUArray) {
        if (!sku->attributeValue1) continue;
        bool known = false;
        for (const auto& s : seen) known = known || s == *sku->attributeValue1;
        if (known) continue;
        seen.push_back(*sku->attributeValue1);
        attribute1List_.push_back(sku);
    }
    // The front SKU is also the first of its own group, so 0 is right for both positions.
    if (!attribute1List_.empty() && !currentsSUK) {
        currentsSUK = attribute1List_.front();
        selectAtt1Index = 0;
        selectAtt2Index = 0;
    }
    return attribute1List_;
}

// The comparison is exact, and an absent value gives an empty group without touching the current
// SKU.
std::vector<std::shared_ptr<KXProductSKU>> KXMallGoodsDetail::attributeWithId(
    const std::optional<std::string>& value1) {
    std::vector<std::shared_ptr<KXProductSKU>> group;
    if (!value1) return group;
    for (const auto& sku : productSKUArray)
        if (sku->attributeValue1 && *sku->attributeValue1 == *value1) group.push_back(sku);
    if (!group.empty() && !currentsSUK) currentsSUK = group.front();
    return group;
}

void KXMallGoodsDetail::setCurrentSKUWithSKUId(const std::optional<std::string>& skuId) {
    // When this SKU is already current, both positions are left as they are.
    if (currentsSUK && sameText(currentsSUK->productSKUId, skuId)) return;
    for (const auto& sku : productSKUArray) {
        if (sameText(sku->productSKUId, skuId)) {
            currentsSUK = sku;
            break;
        }
    }
    // currentsSUK has to be settled before attribute1List is called, because that call would
    // otherwise pick the first head itself.
    if (!currentsSUK) return;
    const auto& heads = attribute1List();
    for (size_t i = 0; i < heads.size(); ++i) {
        if (sameText(heads[i]->attributeValue1, currentsSUK->attributeValue1)) {
            selectAtt1Index = static_cast<int64_t>(i);
            break;
        }
    }
    if (auto p = positionOfValue2(attributeWithId(currentsSUK->attributeValue1))) selectAtt2Index = *p;
}

std::optional<std::string> KXMallGoodsDetail::skuDesc() const {
    auto part = [](const std::optional<std::string>& name,
                   const std::optional<std::string>& value) -> std::optional<std::string> {
        // An attribute lacking its name or its value is dropped whole, so no stray ": " appears.
        // If only the second is complete, it is returned alone without a leading space.
        if (!fnd::hasLength(name) || !fnd::hasLength(value)) return std::nullopt;
        return *name + ": " + *value;
    };
    auto first = currentsSUK ? part(attributeName1, currentsSUK->attributeValue1) : std::nullopt;
    auto second = currentsSUK ? part(attributeName2, currentsSUK->attributeValue2) : std::nullopt;
    if (first && second) return *first + " " + *second;
    return first ? first : second;
}

double KXMallGoodsDetail::attributeHeigth() {
    const auto& heads = attribute1List();
    if (heads.empty()) return 20;
    std::optional<std::string> head;
    const bool inside = selectAtt1Index >= 0 && selectAtt1Index < static_cast<int64_t>(heads.size());
    // A position outside the list leaves head absent; only the row of first values is then
    // counted, giving 36 + 20 = 56 when it fits on one line.
    if (inside) head = heads[static_cast<size_t>(selectAtt1Index)]->attributeValue1;
    // A computed height is at least 56, so 0 can stand for not yet computed. The head is compared
    // as well because another first value can have a different second row.
    if (attributeHeigth_ > 0 && sameText(head, heightHead_)) return attributeHeigth_;
    std::vector<std::string> values1;
    for (const auto& h : heads) values1.push_back(h->attributeValue1.value_or(""));
    double height = skuOptionGroupHeight(values1);
    if (inside) {
        auto group = attributeWithId(head);
        if (!group.empty()) {
            std::vector<std::string> values2;
            for (const auto& s : group) values2.push_back(s->attributeValue2.value_or(""));
            height += skuOptionGroupHeight(values2);
        }
    }
    attributeHeigth_ = height + 20;
    heightHead_ = head;
    return attributeHeigth_;
}
