#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One place with a pinyin key: a country of the traveller forms, and the base of the flight and
// hotel city records.
class KXCountryInfo : public fnd::Object {
    FND_CREATE(KXCountryInfo)
public:
    KXCountryInfo() = default;

    std::optional<std::string> countryId, countryName;
    int64_t hot = 0;  // 0 not hot; a larger value ranks higher
    std::optional<std::string> pinyin, pinyinIndex;

    // Every country of the bundled list ("countries.txt": a JSON object of id to name), with its
    // pinyin; nothing when the file cannot be read.
    static std::optional<std::vector<std::shared_ptr<KXCountryInfo>>> getAllCountries();
    // The country of that id (id and name only), or nothing.
    static std::shared_ptr<KXCountryInfo> countryWithId(const std::string& countryId);
};

// One flight city of the versioned list the flight service hands out.
class KXFlightCity : public KXCountryInfo {
    FND_CREATE(KXFlightCity)
public:
    KXFlightCity() = default;

    std::optional<std::string> cityId;  // the position-based id, "100" for the first city
    std::optional<std::string> cityName, code, shortName;
    int64_t cityIndex = 0;

    // A city from one dictionary of the list; values of another kind than text are left out.
    static std::shared_ptr<KXFlightCity> initWithJSON(const fnd::Value& dict);
    // A copy of the fields the list keeps: code, pinyin, name, hot rank and index letter only.
    std::shared_ptr<KXFlightCity> copy() const;
    // Numbers a list in order: ids 100, 101 ... and the name as the country name.
    static std::vector<std::shared_ptr<KXFlightCity>> numberedCities(const fnd::Value& array);

    // The stored list in file order; nothing when the file is missing or unreadable.
    static std::optional<std::vector<std::shared_ptr<KXFlightCity>>> getAllCityflight();
    // The first stored city whose name begins with the text.
    static std::shared_ptr<KXFlightCity> getWithCityName(const std::string& name);
    // The first stored city of that code.
    static std::shared_ptr<KXFlightCity> getWithCityCode(const std::string& code);
    // Replaces the stored list in one atomic write; false when it could not be written.
    static bool storyFlightCities(const fnd::Value& array);
};
