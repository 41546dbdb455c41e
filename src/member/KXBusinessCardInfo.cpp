#include "member/KXBusinessCardInfo.h"

#include <filesystem>

#include "platform/foundation/AppFolders.h"

void KXBusinessCardInfo::cleanCache() {
    std::error_code ec;
    auto file = fnd::AppFolders::documents() / "userinfo";
    if (std::filesystem::exists(file, ec)) std::filesystem::remove(file, ec);
}
