#pragma once
#include <filesystem>
#include <string_view>

#include "platform/foundation/Value.h"

// Query fields of pages and callbacks: split at "&", then at "="; parts
// without "=" are skipped, later keys replace earlier ones, values stay escaped.
fnd::Value urlParamToDic(std::string_view query);
// The same on the query of a URL text (an empty dictionary when it does not parse).
fnd::Value queryParams(std::string_view url);
fnd::Value queryParam(std::string_view url);

// Marks a file as not to be backed up; false when there is no file or marking failed.
bool addSkipBackupAttributeToItemAtURL(const std::filesystem::path& file);
