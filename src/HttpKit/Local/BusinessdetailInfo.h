#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Local/CommentInfo.h"
#include "HttpKit/Local/photoInfo.h"
#include "platform/foundation/Value.h"

// A merchant as its detail page knows it, with its pictures and one comment.
struct BusinessdetailInfo {
    int64_t Distance = 0;
    int64_t IsAllDay = 0;  // 1: open around the clock
    int64_t CommentCount = 0;
    int64_t IsBankEnable = 0;  // non-zero: takes payment after consumption through the app
    int64_t first_area_id = 0, second_area_id = 0, third_area_id = 0, fourth_area_id = 0;
    double AverageStars = 0;
    double Latitude = 0, Longitude = 0;       // 0 and 0: no position
    std::optional<std::string> OpeningHours;  // JSON text of one to three time ranges
    std::vector<std::shared_ptr<photoInfo>> Photos;
    fnd::Value Aptitudes = fnd::Value::array();  // carried as read
    std::optional<std::string> Address;
    std::optional<std::string> Logo;
    std::optional<std::string> MDescription;
    std::optional<std::string> MerchantsName;
    std::optional<std::string> MerId;
    std::optional<std::string> Mobile;
    std::optional<std::string> Phone;
    std::optional<std::string> Strategy;
    std::optional<std::string> Common_Strategy;
    std::shared_ptr<CommentInfo> Comment;  // none when the merchant has no comment

    static std::shared_ptr<BusinessdetailInfo> fromDictionary(const fnd::Value& dict);
    // The time ranges of OpeningHours; none when it is no JSON list of texts.
    std::vector<std::string> openingRanges() const;
};
