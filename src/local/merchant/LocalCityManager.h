#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>

// The local city the member chose in the city choice during this run; nothing at start.
class LocalCityManager {
public:
    static LocalCityManager& sharedManager();
    std::optional<std::string> city() const;
    void setCity(const std::optional<std::string>& city);

private:
    mutable std::mutex mu_;
    std::optional<std::string> city_;
};
