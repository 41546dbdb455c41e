#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "HttpKit/Product/KXProductDetailSummary.h"

// The mall product detail: store, brand, category, origin, counts, video, the price-guarantee
// flag, the SKU matrix over two attributes with the current SKU, and the big, middle and small
// picture lists. The detail screen, the SKU sheet and the cells share one record, so a choice
// made in one is seen by all.
class KXMallGoodsDetail : public KXProductDetailSummary {
    FND_CREATE(KXMallGoodsDetail)
public:
    KXMallGoodsDetail() = default;

    std::optional<std::string> productDescription;
    std::optional<std::string> storeId, storeName, storeEnName, storePhone;
    std::optional<std::string> brandId, brandName;
    std::optional<std::string> categoryId, categoryName, categoryEnName;
    std::optional<std::string> builtPlaceId, builtPlaceName, builtPlaceEnName;
    std::optional<std::string> productOrderUrl;
    bool isPraise = false;
    std::optional<std::string> praiseCount;
    bool isCollect = false;
    std::optional<std::string> collectCount;
    std::optional<std::string> score, commentCount, saleCount, viewCount;
    std::optional<std::string> productVideoUrl, productVideoUrlThumbnail;
    std::optional<std::string> isSupportExpensive;  // the integer 1: the price guarantee is offered

    // The discount text; "0" while unset.
    std::string discount() const { return discount_.value_or("0"); }
    void setDiscount(std::optional<std::string> d) { discount_ = std::move(d); }
    // The favourite counter of the detail; "0" while unset.
    std::string favorCount() const { return favorCount_.value_or("0"); }
    bool hasFavorCount() const { return favorCount_.has_value(); }
    void setFavorCount(std::optional<std::string> c) { favorCount_ = std::move(c); }
    bool supportsPriceGuarantee() const;

    // The choice.
    std::shared_ptr<KXProductSKU> currentsSUK;
    int64_t selectAtt1Index = 0;  // position of the chosen first value in attribute1List
    int64_t selectAtt2Index = 0;  // position of the chosen SKU within its first value's group
    std::vector<std::string> bigImgList, midImgList, smallImgList;  // parallel picture addresses

    // The mall detail of a reply's "data" dictionary with its pictures and current SKU; nothing when
    // it does not map.
    static std::shared_ptr<KXMallGoodsDetail> initWithDictionary(const fnd::Value& dict);

    // The first SKU of each distinct first value, in order of first appearance (built on the first
    // read that finds any, then kept); makes the first current while none is.
    const std::vector<std::shared_ptr<KXProductSKU>>& attribute1List();
    // The SKUs carrying a first value, in order; makes the first current while none is.
    std::vector<std::shared_ptr<KXProductSKU>> attributeWithId(const std::optional<std::string>& value1);
    // Makes that SKU current and moves both positions to it (an unknown id keeps the current SKU).
    void setCurrentSKUWithSKUId(const std::optional<std::string>& skuId);
    // "颜色: 红 尺码: M": the current choice, each attribute with a name and a value.
    std::optional<std::string> skuDesc() const;
    // The height of the SKU choice cell for the current first value; computed again only when the
    // chosen first value changes (the second row lists that value's SKUs).
    double attributeHeigth();

    void readFields(httpkit::ModelReader& r) override;

private:
    void buildPictureLists();
    void chooseDefaultSKU();
    std::optional<int64_t> positionOfValue2(const std::vector<std::shared_ptr<KXProductSKU>>& group) const;

    std::optional<std::string> discount_, favorCount_;
    std::vector<std::shared_ptr<KXProductSKU>> attribute1List_;
    double attributeHeigth_ = 0;
    std::optional<std::string> heightHead_;  // the first value the height was computed for
};

// The option layout that the SKU choice cell's grids and attributeHeigth share: an option's width
// for its text (60 below a 30-point text, else the text + 30), the gap between options and the
// line step, and the row width past which an option starts a new line.
double skuOptionWidth(std::string_view text);
inline constexpr double kSkuOptionGap = 12;
inline constexpr double kSkuOptionLineStep = 34;
inline constexpr double kSkuOptionHeight = 26;
double skuOptionRowLimit();
// The height one group of option texts takes: 34 per extra line + 36 (empty texts take no option).
double skuOptionGroupHeight(const std::vector<std::string>& texts);
