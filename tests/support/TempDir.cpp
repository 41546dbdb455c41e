/*
 * Creates a uniquely named folder, deletes it with its owner, and locates the source tree.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDir::TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vantoria-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    // Copied only now, since mkdtemp writes the real name into templ.
    path_ = templ;
}

TempDir::~TempDir() {
    // With an error code, a failed removal does not throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path sourceDir() {
    if (const char* s = std::getenv("VT_SOURCE_DIR")) return s;
#ifdef VT_SOURCE_DIR_DEFAULT
    return VT_SOURCE_DIR_DEFAULT;
#else
    return std::filesystem::current_path();
#endif
}

}  // namespace testsupport
