/*
 * Reads a home page board from a dictionary and writes it back under the same keys, so the output
 * of toDictionary can be fed to initWithDictionary again. Codes, counts and times are kept as the
 * texts received and converted when an accessor is called.
 */
#include "HttpKit/Mall/KXMallHomeBoard.h"

#include "HttpKit/HttpKitSupport.h"
#include "HttpKit/RecordList.h"

std::optional<fnd::Date> KXMallHomeBoard::lastUpdateDate() const {
    if (!lastUpdateTime) return std::nullopt;
    int64_t ms = fnd::longLongValue(*lastUpdateTime);
    // The division is done on integers, before the conversion to double, so "1700000000999" gives
    // 1700000000 and no fraction.
    return fnd::Date(static_cast<double>(ms / 1000));
}

int KXMallHomeBoard::boardTypeOfCode(const std::optional<std::string>& code) {
    static const char* const codes[] = {"01", "02", "03", "04", "05", "06", "07", "08",
                                        "09", "10", "11", "12", "13", "14", "15"};
    // Runs parallel to codes, entry for entry. The fifth and sixth values are swapped: "05" at
    // index 4 gives 6 and "06" at index 5 gives 5, so the index plus one cannot replace this
    // table.
    static const int types[] = {1, 2, 3, 4, 6, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    if (!code) return -1;
    for (int i = 0; i < 15; ++i)
        if (*code == codes[i]) return types[i];
    return -1;
}

int KXMallHomeBoard::boardType() const { return boardTypeOfCode(boardCode); }

int64_t KXMallHomeBoard::totalNum() const { return fnd::longLongValue(programTotalNum.value_or("")); }

std::shared_ptr<KXMallHomeBoard> KXMallHomeBoard::initWithDictionary(const fnd::Value& dict) {
    if (!dict.is_object()) return nullptr;
    auto board = create();
    board->boardCode = httpkit::textAt(dict, "boardCode");
    board->title = httpkit::textAt(dict, "title");
    board->programShowNum = httpkit::textAt(dict, "programShowNum");
    board->programTotalNum = httpkit::textAt(dict, "programTotalNum");
    board->lastUpdateTime = httpkit::textAt(dict, "lastUpdateTime");
    board->programPOList = httpkit::recordsOf(fnd::child(dict, "programPOList"), &KXMallHomeItem::initWithDictionary);
    return board;
}

fnd::Value KXMallHomeBoard::toDictionary() const {
    fnd::Value d = fnd::Value::object();
    if (boardCode) d["boardCode"] = *boardCode;
    if (title) d["title"] = *title;
    if (programShowNum) d["programShowNum"] = *programShowNum;
    if (programTotalNum) d["programTotalNum"] = *programTotalNum;
    fnd::Value items = fnd::Value::array();
    for (const auto& item : programPOList)
        if (item) items.push_back(item->toDictionary());
    // Written even when there are no items, unlike the texts, which are left out when unset.
    d["programPOList"] = std::move(items);
    if (lastUpdateTime) d["lastUpdateTime"] = *lastUpdateTime;
    return d;
}
