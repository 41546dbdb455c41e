#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/CommentPhotoInfo.h"
#include "HttpKit/Local/TweetImage.h"
#include "platform/foundation/Value.h"

// One comment on a merchant, as the comment list and the merchant detail give it.
struct CommentInfo {
    int64_t com_id = 0;       // sent as "CommentId" when praising
    int64_t likes = 0;        // praises ("有用")
    int64_t is_favorite = 0;  // 1 while the signed-in member has not praised it
    double stars = 0;
    std::optional<std::string> content;
    std::optional<std::string> createdon;  // shown as sent
    std::optional<std::string> head_pic;
    std::optional<std::string> user_name;
    std::vector<std::shared_ptr<CommentPhotoInfo>> pics;
    // Empty when made; the comment form keeps the photos it attaches here.
    std::vector<std::shared_ptr<TweetImage>> tweetImages;

    static std::shared_ptr<CommentInfo> fromDictionary(const fnd::Value& dict);
    static std::vector<std::shared_ptr<CommentInfo>> listFrom(const fnd::Value* array);
};
