#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/RWBaseResponse.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

// One of the member's frequent travellers, as the server keeps it; the flight passengers, the hotel
// guests and the account's traveller list all hold these. The age type (0 adult, 1 child, 2 infant)
// is measured at the trip date and worked out lazily (3 = not yet).
class KXPassengers : public fnd::Object, public RWResponseResolve {
    FND_CREATE(KXPassengers)
public:
    KXPassengers() = default;

    std::optional<std::string> name, cardID, passengerId, id_card_type_id, cardName, sex, is_adult, phone;
    std::optional<std::string> country = std::string("1");
    std::optional<std::string> email, ticketNO;
    bool isSelected = false;

    static std::shared_ptr<KXPassengers> withDataInfo(const fnd::Value& info);
    void initWithDataInfo(const fnd::Value& info) override;

    const std::optional<std::string>& birthday() const { return birthday_; }
    const std::optional<std::string>& tripDate() const { return tripDate_; }
    // Both reset the age type when the value changes.
    void setBirthday(const std::optional<std::string>& day);
    void setTripDate(const std::optional<std::string>& day);

    // The age type, worked out first when it is 3 (which also resets the child flags).
    int64_t type();
    void setType(int64_t t) { type_ = t; }
    int64_t storedType() const { return type_; }
    bool isChildren();
    bool buyChildren();
    void setBuyChildren(bool buy) { buyChildren_ = buy; }
    void setIsChildren(bool children) { isChildren_ = children; }

    // The age type of a "yyyy-MM-dd" birthday at the trip date (today when there is none).
    int64_t checkTypeWithBirthday(const std::optional<std::string>& day) const;

    std::shared_ptr<KXPassengers> copy();

private:
    std::optional<std::string> birthday_, tripDate_;
    int64_t type_ = 3;
    bool isChildren_ = false, buyChildren_ = false;
};
