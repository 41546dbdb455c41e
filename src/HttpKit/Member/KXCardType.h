#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

// An identity-document type; a code reading as the integer 1 is the resident ID card.
class KXCardType {
public:
    std::optional<std::string> certifacateCode, certifacateName;

    static KXCardType fromDictionary(const fnd::Value& dict);
    // The default of every form before the list is loaded: "01" "身份证".
    static KXCardType residentIdCard();
    bool isResidentIdCard() const;
};
