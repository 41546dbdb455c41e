/*
 * Holds one optional city for the whole process; a mutex guards both the read and the replacement.
 */
#include "local/merchant/LocalCityManager.h"

LocalCityManager& LocalCityManager::sharedManager() {
    static LocalCityManager manager;
    return manager;
}

std::optional<std::string> LocalCityManager::city() const {
    std::lock_guard lock(mu_);
    return city_;
}

void LocalCityManager::setCity(const std::optional<std::string>& city) {
    std::lock_guard lock(mu_);
    city_ = city;
}
