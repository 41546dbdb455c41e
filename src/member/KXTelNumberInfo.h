#pragma once
#include <cstdint>
#include <optional>
#include <string>

// One phone number of the business card with its kind (1 手机, 2 工作, 3 住宅, 4 传真, 5 其他).
class KXTelNumberInfo {
public:
    std::optional<std::string> number;

    int64_t type() const { return type_; }
    // A different kind drops the kept display name.
    void setType(int64_t type);
    // The kind's display name, kept until the kind changes.
    const std::string& desc() const;
    // The kind's vCard label ("CELL", "WORK", "HOME", "FAX", "OTHER"); empty for another kind.
    std::string vCardLabel() const;

    static std::string descOf(int64_t type);

private:
    int64_t type_ = 0;
    mutable std::optional<std::string> desc_;
};
