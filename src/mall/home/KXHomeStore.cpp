/*
 * Keeps the home's boards in one JSON file in the caches folder and compares two board lists.
 * Writing and comparing both go through toDictionary, so what counts as a change is what would be
 * saved. Reading is all or nothing: one unreadable entry makes the whole archive count as absent.
 */
#include "mall/home/KXHomeStore.h"

#include <cstdio>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Value.h"

// The archive: a JSON list with one {"board": board dictionary} entry per board, in reply order.
// Files written earlier hold {"json": board text} entries instead, and still read.
std::optional<std::string> KXHomeStore::cachePath() {
    auto folder = fnd::AppFolders::caches();
    if (folder.empty()) return std::nullopt;
    return (folder / "homecache.dat").string();
}

void KXHomeStore::cacheHomeItems(const std::vector<std::shared_ptr<KXMallHomeBoard>>& boards) {
    auto path = cachePath();
    if (!path) return;
    fnd::Value archive = fnd::Value::array();
    // Empty pointers are left out, so three boards with one of them null come back as two.
    for (const auto& board : boards)
        if (board) archive.push_back(fnd::Value{{"board", board->toDictionary()}});
    std::filesystem::path file(*path);
    // The folder has to exist before the file can be written into it. The atomic write keeps a
    // reader from finding half an archive.
    fnd::files::makePrivateFolder(file.parent_path());
    if (fnd::files::writeAtomically(file, archive.dump())) std::fprintf(stderr, "缓存成功\n");
}

// No value means there is no usable archive, while a saved empty list comes back as an empty
// vector.
std::optional<std::vector<std::shared_ptr<KXMallHomeBoard>>> KXHomeStore::getCachedItems() {
    auto path = cachePath();
    if (!path) return std::nullopt;
    auto bytes = fnd::files::read(*path);
    if (!bytes) return std::nullopt;
    auto archive = fnd::json::parse(*bytes);
    if (!archive || !archive->is_array()) return std::nullopt;
    std::vector<std::shared_ptr<KXMallHomeBoard>> boards;
    boards.reserve(archive->size());
    for (const auto& entry : *archive) {
        if (!entry.is_object()) return std::nullopt;
        std::shared_ptr<KXMallHomeBoard> board;
        // The current form wins when an entry has both keys; the older one holds its board as text
        // and needs a second parse.
        if (auto it = entry.find("board"); it != entry.end()) {
            board = KXMallHomeBoard::initWithDictionary(*it);
        } else if (auto text = entry.find("json"); text != entry.end() && text->is_string()) {
            auto json = fnd::json::parse(text->get_ref<const std::string&>());
            if (json) board = KXMallHomeBoard::initWithDictionary(*json);
        }
        // Skipping a bad entry would pass off a shortened home as the full one.
        if (!board) return std::nullopt;
        boards.push_back(std::move(board));
    }
    return boards;
}

bool KXHomeStore::sameBoards(const std::vector<std::shared_ptr<KXMallHomeBoard>>& a,
                             const std::vector<std::shared_ptr<KXMallHomeBoard>>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The same object, or null on both sides, is equal without building dictionaries. Order
        // counts: A, B and B, A differ unless the two boards have equal content.
        if (a[i] == b[i]) continue;
        if (!a[i] || !b[i] || a[i]->toDictionary() != b[i]->toDictionary()) return false;
    }
    return true;
}
