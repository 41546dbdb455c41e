#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// A time zone as a name and a fixed offset from UTC. The zones the app meets
// (mainland China, Hong Kong) have kept one offset all year since 1991, so a
// fixed offset is exact for every date the app handles.
class TimeZone {
public:
    TimeZone() = default;  // UTC
    TimeZone(std::string name, int secondsFromGMT) : name_(std::move(name)), offset_(secondsFromGMT) {}

    static TimeZone utc();
    static TimeZone shanghai();  // Asia/Shanghai, +08:00
    // "UTC", "GMT", "Asia/Shanghai" and the other zones of China, or
    // "GMT+8" / "GMT+08:00" / "UTC-05:30"; nothing for an unknown name.
    static std::optional<TimeZone> named(std::string_view name);

    // The device's zone (Asia/Shanghai unless a test sets another).
    static const TimeZone& defaultZone();
    static void setDefaultZone(const TimeZone& zone);
    static void resetDefaultZone();

    const std::string& name() const { return name_; }
    int secondsFromGMT() const { return offset_; }

    bool operator==(const TimeZone& o) const { return name_ == o.name_ && offset_ == o.offset_; }

private:
    std::string name_ = "UTC";
    int offset_ = 0;
};

}  // namespace fnd
