#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Product/KXProductParamDetailInfo.h"

// The option choice of an older product detail: two row titles, the dimensions with their
// values, the chosen dimension, quantity and option id, and the height an older choice
// sheet needs for its rows of buttons.
class KXMallGoodSpec : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXMallGoodSpec)
public:
    std::optional<std::string> specDesc;  // "name": title of the first row
    std::optional<std::string> itemDesc;  // "name2": title of the second row
    std::vector<std::shared_ptr<KXProductParamDetailInfo>> items;
    int64_t selectIndex = 0;
    int64_t quantity = 1;
    std::optional<std::string> currSelectSpecId;

    void initWithDataInfo(const fnd::Value& info) override;
    // The dimension whose index is selectIndex; without one, the one found last time.
    std::shared_ptr<KXProductParamDetailInfo> associatedApec();
    // Computed on first use, then kept.
    double itemsHeight();

private:
    std::shared_ptr<KXProductParamDetailInfo> associated_;
    std::optional<double> itemsHeight_;
};
