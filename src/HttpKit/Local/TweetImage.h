#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"

// One photo being attached to a new comment; only the picture carries data.
struct TweetImage {
    gfx::Image image;  // as reduced by the comment form
    int64_t uploadState = 0;
    std::optional<std::string> imageStr;
    int32_t postImageID = 0;
    int32_t imageTag = 0;
    int32_t imageW = 0, imageH = 0;
    std::optional<std::string> imageUrl;
    std::optional<std::string> imageDesc;

    static std::shared_ptr<TweetImage> tweetImageWithImage(const gfx::Image& image);
};
