#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

// One choice of a choice input: the text shown and the code sent.
class KXCICarInfoValue {
public:
    std::optional<std::string> key, value;
};

// The bounds of an amount the member may type, decimal texts in yuan.
class KXCICarInfoRangeValue {
public:
    std::optional<std::string> minimum, maximum;
};

// One input the insurance server defines: a vehicle datum, a coverage item, a start date or a flag.
// The screens edit the record in place, so every list that holds it sees the change.
class KXCICarInfoFillType {
public:
    static std::shared_ptr<KXCICarInfoFillType> create() { return std::make_shared<KXCICarInfoFillType>(); }

    std::optional<std::string> name, inputShowName, inputType, isEditable, value, showValue, serverValue, status;
    std::optional<std::vector<KXCICarInfoValue>> selectValueList;
    std::optional<KXCICarInfoRangeValue> rangeValue;

    // The codes (`value`) and the shown texts (`key`) of the choices in order; nothing without choices.
    std::optional<std::vector<std::string>> inputValueList() const;
    std::optional<std::vector<std::string>> inputKeyList() const;

    // The input kind as a number ("21" is 21); 0 when missing.
    int kind() const;
    bool hasName(const char* n) const { return name && *name == n; }

    // The record of a server dictionary, or nothing when it is no dictionary or a field has the
    // wrong kind (a list where a text belongs).
    static std::shared_ptr<KXCICarInfoFillType> fromDictionary(const fnd::Value& dict);
    // The record as the server wrote it: a member for each field that is set.
    fnd::Value toDictionary() const;
    static fnd::Value listToArray(const std::vector<std::shared_ptr<KXCICarInfoFillType>>& list);
    // The records of an array in order, the elements that give none left out; empty for anything else.
    static std::vector<std::shared_ptr<KXCICarInfoFillType>> listFromArray(const fnd::Value* array);
};

using KXCIFillTypeList = std::vector<std::shared_ptr<KXCICarInfoFillType>>;
