/*
 * Gives merchant categories and city areas one common shape, so a two-level menu can show either
 * without knowing which it holds. Each concrete type keeps its own typed children and offers them
 * through DownMenuItem as base pointers. The trees are built by the static factories, which return
 * null for a record that cannot be read.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// What the filter menu shows of a place in its two-level lists.
class DownMenuItem {
public:
    // Virtual because items are handled through base pointers.
    virtual ~DownMenuItem() = default;
    virtual std::string menuName() const = 0;
    virtual int64_t menuId() const = 0;
    virtual std::vector<std::shared_ptr<DownMenuItem>> menuChildren() const = 0;
};

// One merchant category with its sub-categories.
class categoryInfo : public DownMenuItem {
public:
    int64_t CaId = 0;
    int64_t ParentId = 0;
    std::optional<std::string> Name;
    int64_t MerchantCount = 0;
    int64_t Sort = 0;
    int64_t Level = 0;
    std::optional<std::string> CreatedOn;
    std::vector<std::shared_ptr<categoryInfo>> SubCategorys;

    static std::shared_ptr<categoryInfo> fromDictionary(const fnd::Value& dict);
    static std::vector<std::shared_ptr<categoryInfo>> listFrom(const fnd::Value* array);

    // A missing name becomes an empty string, so the menu has no optional to deal with.
    std::string menuName() const override { return Name.value_or(""); }
    int64_t menuId() const override { return CaId; }
    std::vector<std::shared_ptr<DownMenuItem>> menuChildren() const override {
        // The range constructor converts each pointer to the base type. The vector is new on each
        // call, but its items are the same objects that SubCategorys holds.
        return {SubCategorys.begin(), SubCategorys.end()};
    }
};

// One place of a city's area tree: the city, its districts, their areas.
class cityInfo : public DownMenuItem {
public:
    int64_t OrzId = 0;
    int64_t ParentId = 0;
    std::optional<std::string> Name;
    int64_t Sort = 0;
    int64_t Level = 0;
    std::vector<std::shared_ptr<cityInfo>> SubAdress;

    static std::shared_ptr<cityInfo> fromDictionary(const fnd::Value& dict);
    static std::vector<std::shared_ptr<cityInfo>> listFrom(const fnd::Value* array);

    std::string menuName() const override { return Name.value_or(""); }
    // Places are identified by OrzId where categories use CaId, so ids of the two kinds must not
    // be compared with each other.
    int64_t menuId() const override { return OrzId; }
    std::vector<std::shared_ptr<DownMenuItem>> menuChildren() const override {
        return {SubAdress.begin(), SubAdress.end()};
    }
};
