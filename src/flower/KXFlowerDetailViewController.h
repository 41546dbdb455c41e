#pragma once
#include <optional>
#include <string>

#include "kit/PlaceholderScreen.h"

// The flower detail screen; stands in until the flower shop lands.
class KXFlowerDetailViewController : public PlaceholderScreen {
    FND_CREATE(KXFlowerDetailViewController)
public:
    KXFlowerDetailViewController() : PlaceholderScreen("鲜花详情") {}
    std::optional<std::string> produceID, headImgUrl;

protected:
    std::string openedWith() const override {
        return "produceID=" + produceID.value_or("") + "\nheadImgUrl=" + headImgUrl.value_or("");
    }
};
