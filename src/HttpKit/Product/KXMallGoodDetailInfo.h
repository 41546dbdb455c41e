#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXMallGoodSpec.h"
#include "HttpKit/Product/KXProductImageInfo.h"
#include "HttpKit/Product/KXProductPriceSpec.h"

// The product of the older (snake_case) product detail reply with its prices, store, praise and
// favourite flags, price entries, the SKU choice and pictures.
class KXMallGoodDetailInfo : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXMallGoodDetailInfo)
public:
    std::optional<std::string> goods_id, goods_name, ret_url, desc, default_spec;
    double marketing_price = 0;
    double price = 0;
    int64_t points = 0;
    std::optional<std::string> comments;
    int64_t evaluation_count = 0;
    double evaluation = 0;
    std::optional<std::string> store_tel, store_id, store_name;
    int64_t views = 0;  // from "views"
    bool isPraise = false;
    bool isFavorite = false;
    std::vector<std::shared_ptr<KXProductPriceSpec>> specs;
    std::shared_ptr<KXMallGoodSpec> goodSpecInfos = KXMallGoodSpec::create();
    std::vector<std::shared_ptr<KXProductImageInfo>> images;
    // Declared by the reply's record but not read.
    std::optional<std::string> cate_id, cate_name, cate_id_2, brand, last_update, default_image, collects, carts,
        orders, sales;
    double discount = 0;
    std::vector<std::string> tags;
    fnd::Value spec_data;

    void initWithDataInfo(const fnd::Value& info) override;
    // The price entry of the current choice.
    std::shared_ptr<KXProductPriceSpec> priceInfo() const;
};
