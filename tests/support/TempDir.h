#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

// A private temporary folder removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The source tree (for fixture files such as config/development.json).
std::filesystem::path sourceDir();

}  // namespace testsupport
