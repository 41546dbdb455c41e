#include "mall/home/KXHomeStore.h"

#include <cstdio>

#include "platform/foundation/AppFolders.h"

// The archive: a JSON list with one {"json": board text} entry per board, in reply order.
std::optional<std::string> KXHomeStore::cachePath() {
    auto folder = fnd::AppFolders::caches();
    if (folder.empty()) return std::nullopt;
    return (folder / "homecache.dat").string();
}

void KXHomeStore::cacheHomeItems(const std::vector<std::shared_ptr<KXMallHomeBoard>>& boards) {
    auto path = cachePath();
    if (!path) return;
    fnd::Value archive = fnd::Value::array();
    for (const auto& board : boards)
        if (board) archive.push_back(fnd::Value{{"json", board->toDictionary().dump()}});
    std::filesystem::path file(*path);
    fnd::files::makePrivateFolder(file.parent_path());
    if (fnd::files::writeAtomically(file, archive.dump())) std::fprintf(stderr, "缓存成功\n");
}

std::optional<std::vector<std::shared_ptr<KXMallHomeBoard>>> KXHomeStore::getCachedItems() {
    auto path = cachePath();
    if (!path) return std::nullopt;
    auto bytes = fnd::files::read(*path);
    if (!bytes) return std::nullopt;
    fnd::Value archive = fnd::Value::parse(*bytes, nullptr, false);
    if (!archive.is_array()) return std::nullopt;
    std::vector<std::shared_ptr<KXMallHomeBoard>> boards;
    for (const auto& entry : archive) {
        auto it = entry.is_object() ? entry.find("json") : entry.end();
        if (!entry.is_object() || it == entry.end() || !it->is_string()) return std::nullopt;
        fnd::Value json = fnd::Value::parse(it->get<std::string>(), nullptr, false);
        auto board = KXMallHomeBoard::initWithDictionary(json);
        if (!board) return std::nullopt;
        boards.push_back(board);
    }
    return boards;
}
