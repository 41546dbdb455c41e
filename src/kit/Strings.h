#pragma once
#include <string>

// The app's localised texts by key ("cancel", "done"); a key without an entry shows itself.
std::string localizedString(const std::string& key);
