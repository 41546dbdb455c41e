/*
 * Splits query text into a dictionary and marks files with an extended attribute. queryParams and
 * queryParam parse the address first and hand its query part to urlParamToDic.
 */
#include "core/URLCommon.h"

#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/foundation/Url.h"

fnd::Value urlParamToDic(std::string_view query) {
    fnd::Value dict = fnd::Value::object();
    size_t start = 0;
    while (start <= query.size()) {
        size_t amp = query.find('&', start);
        std::string_view part =
            query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        size_t eq = part.find('=');
        if (eq != std::string_view::npos) {
            std::string_view rest = part.substr(eq + 1);
            // The value ends at a second "=": "a=b=c" stores b under a. An empty value is kept as
            // an empty text.
            dict[std::string(part.substr(0, eq))] = std::string(rest.substr(0, rest.find('=')));
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return dict;
}

fnd::Value queryParams(std::string_view url) {
    auto parsed = fnd::Url::parse(url);
    return parsed ? urlParamToDic(parsed->query) : fnd::Value::object();
}

fnd::Value queryParam(std::string_view url) { return queryParams(url); }

bool addSkipBackupAttributeToItemAtURL(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload reports errors without throwing; a failed lookup counts as no file.
    if (!std::filesystem::exists(file, ec)) return false;
    const char one = 1;
    // Flags of 0 create the attribute or replace an earlier one, so marking a file twice also
    // works.
    if (setxattr(file.c_str(), "user.vantoria.skip-backup", &one, 1, 0) == 0) return true;
    std::fprintf(stderr, "addSkipBackupAttributeToItemAtURL: %s, error: %s\n", file.filename().c_str(),
                 std::strerror(errno));
    return false;
}
