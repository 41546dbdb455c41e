#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// A catalogue of sights, read by hand from reply dictionaries: a sight with its themes, suitable
// groups and impressions, a price policy and the travel directions. Text-only fields take a value
// only when it is a text; any-value fields take what is there; a list is set only from a non-empty
// array.

// A value kept as it came (a text, a number, a null...).
using AnyValue = std::optional<fnd::Value>;

struct RWAttTheme {
    AnyValue themeId, themeName;
    explicit RWAttTheme(const fnd::Value& dict);
};

struct RWAttSuitherd {
    AnyValue suitherdId, suitherdName;
    explicit RWAttSuitherd(const fnd::Value& dict);
};

struct RWAttImpression {
    AnyValue impressionId, impressionName;
    explicit RWAttImpression(const fnd::Value& dict);
};

struct RWAttListObject {
    std::optional<std::vector<std::shared_ptr<RWAttTheme>>> themeList;            // "theme"
    std::optional<std::vector<std::shared_ptr<RWAttSuitherd>>> suitherdList;      // "suitherd"
    std::optional<std::vector<std::shared_ptr<RWAttImpression>>> impressionList;  // "impression"
    std::optional<std::string> sceneryName, sceneryId, sceneryAddress, scenerySummary, imgPath, provinceId,
        provinceName, cityId, cityName, gradeId, commentCount, questionCount, blogCount, viewCount, distance, name,
        adviceAmount;
    explicit RWAttListObject(const fnd::Value& dict);
};

struct RWAttractionPriceInfo {
    std::optional<std::string> policyId, policyName, remark, price, tcPrice, pMode, gMode, minT, maxT, dpPrize,
        orderUrl, realName;
    int32_t buyCount = 1;
    explicit RWAttractionPriceInfo(const fnd::Value& dict);
};

struct RWAttTraffInfo {
    std::optional<std::string> longitude, latitude, sceneryId, traffic;
    explicit RWAttTraffInfo(const fnd::Value& dict);
};

// The figures of one ticket purchase, shared for the life of the process.
class TravleManager {
public:
    static TravleManager& sharedManager();
    std::string touristName, savePrice, totalPrice, totalCoupon, totalAdultCount, totalChildCount, sid, tid, tiketName,
        orderDate;
};
