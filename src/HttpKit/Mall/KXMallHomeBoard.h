#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One board of the mall home page: a block of the page identified by its
// two-digit code, with its items in server order.
class KXMallHomeBoard : public fnd::Object {
    FND_CREATE(KXMallHomeBoard)
public:
    KXMallHomeBoard() = default;

    std::optional<std::string> boardCode, title, programShowNum, programTotalNum;
    std::vector<std::shared_ptr<KXMallHomeItem>> programPOList;
    std::optional<std::string> lastUpdateTime;  // milliseconds since 1970, decimal text

    // lastUpdateTime in whole seconds (the milliseconds past the second dropped);
    // nothing without a time.
    std::optional<fnd::Date> lastUpdateDate() const;
    // "01" to "15" give 1 to 15, except "05" gives 6 and "06" gives 5; -1 otherwise.
    int boardType() const;
    static int boardTypeOfCode(const std::optional<std::string>& code);
    // The integer value of programTotalNum (0 without one).
    int64_t totalNum() const;

    // A board from a reply dictionary; nothing for a value that is not one.
    // Entries of programPOList that are not items are left out.
    static std::shared_ptr<KXMallHomeBoard> initWithDictionary(const fnd::Value& dict);
    fnd::Value toDictionary() const;
};
