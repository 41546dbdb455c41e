/*
 * Stores each member's wishes, uploaded photos and replies in SQLite tables and builds the JSON
 * for lists and details from them. Adding, listing, reading and removing a wish first run seed,
 * which readies the tables and copies the fixture's wishes in once for that member; fetching a
 * photo only readies the tables. The fixture is also consulted on later reads, for the label of
 * each status. Removing a wish only marks its row, while its photo rows are really deleted, and
 * the limits checked in add depend on that difference.
 */
#include "sandbox/lib/wish/WishPool.h"

#include <sqlite3.h>

#include <ctime>
#include <fstream>
#include <stdexcept>

#include "sandbox/lib/Server.h"
#include "sandbox/lib/Signing.h"
#include "sandbox/lib/SqlStatement.h"
#include "sandbox/lib/mall/MallState.h"
#include "sandbox/lib/mall/PictureDrawing.h"

namespace sandbox {

namespace {

// wish_seeded holds one row per member already given the fixture's wishes. The products and
// pictures columns hold JSON arrays as text, while uploaded photos live in wish_photos, tied by
// wish_id.
constexpr const char* kWishSchema =
    "CREATE TABLE IF NOT EXISTS wishes (id INTEGER PRIMARY KEY AUTOINCREMENT, member TEXT NOT NULL, contact_name "
    "TEXT, contact_mobile TEXT, title TEXT, content TEXT, created_at INTEGER, status INTEGER, reply TEXT, "
    "reply_at INTEGER, products TEXT, pictures TEXT, deleted INTEGER DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS wish_photos (id INTEGER PRIMARY KEY AUTOINCREMENT, wish_id INTEGER, bytes BLOB, "
    "content_type TEXT, name TEXT);"
    "CREATE TABLE IF NOT EXISTS wish_seeded (member TEXT PRIMARY KEY);";

constexpr std::size_t kMostPhotos = 3;
// Counted per photo, 2097152 bytes; a photo of exactly that size is still taken.
constexpr std::size_t kMostPhotoBytes = 2 * 1024 * 1024;
constexpr std::size_t kMostTitle = 25, kMostContent = 200;
// What one member keeps: wishes not deleted, wishes made in a day, and photo bytes in all.
constexpr std::int64_t kMostLiveWishes = 100;
constexpr std::int64_t kMostWishesADay = 20;
// Room for twelve photos of the largest size, summed over the member's wishes.
constexpr std::int64_t kMostPhotoBytesInAll = 24 * 1024 * 1024;

// Lengths as the app counts them: UTF-16 code units.
std::size_t utf16Length(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Continuation bytes (10xxxxxx) add nothing, so each character is counted once, at its
        // lead byte. A lead byte from 0xF0 up starts a four-byte character, which takes two UTF-16
        // units: "心愿" is 6 bytes and counts 2, a single emoji of 4 bytes also counts 2.
        if ((c & 0xC0) == 0x80) continue;
        n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

// A photo is taken only when it decodes whole, not when it merely begins as a picture.
std::optional<std::string> pictureType(const std::string& bytes) {
    if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xD8)
        return isWholeJpeg(bytes) ? std::optional<std::string>("image/jpeg") : std::nullopt;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0)
        return isWholePng(bytes) ? std::optional<std::string>("image/png") : std::nullopt;
    return std::nullopt;
}

bool mobileValid(const std::string& s) {
    // The length is compared first, so s[0] is read only on a string of 11 bytes.
    return s.size() == 11 && s[0] == '1' && s.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

// The callback upgrades a wish_photos table that lacks the name column. Photos are looked up by
// name alone, so rows without one could not be fetched.
WishPool::WishPool(Server& server)
    : server_(server), tables_(server.stateDatabase(), kWishSchema, "wishes", [](sqlite3* db) {
          // Photos kept before they had names get random ones.
          if (addMissingColumns(db, "wish_photos", {{"name", "TEXT"}}, "wishes"))
              execStateSql(db, "UPDATE wish_photos SET name = lower(hex(randomblob(16))) WHERE name IS NULL", "wishes");
      }) {
    std::ifstream in(server.dataDir() / "wish" / "wishes.json");
    // Parsing without exceptions turns malformed text into a discarded value. That is not an
    // object, so the next line replaces it with an empty one and the later value() calls fall back
    // to their defaults.
    fixture_ = in ? Json::parse(in, nullptr, false) : Json::object();
    if (!fixture_.is_object()) fixture_ = Json::object();
}

void WishPool::ensureOpen() {
    server_.mallState().withDatabase([this](sqlite3*) { tables_.ready(true); });
}

std::string WishPool::timeText(double t) const {
    // The servers write Beijing time.
    std::time_t secs = static_cast<std::time_t>(t) + 8 * 3600;
    std::tm tm{};
    // The eight hours are already added, so the UTC conversion gives Beijing time whatever the
    // host's time zone: t = 0 becomes "1970-01-01 08:00:00".
    gmtime_r(&secs, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// The marker row, not the presence of wishes, decides whether to seed. A member who deletes all
// the seeded wishes therefore does not get them back.
void WishPool::seed(const std::string& member) {
    ensureOpen();
    const double now = server_.now();
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement seen(db, "SELECT member FROM wish_seeded WHERE member = ?");
        seen.bind(1, member);
        if (seen.step()) return;
        SqlStatement(db, "INSERT INTO wish_seeded (member) VALUES (?)").bind(1, member).run();
        auto record = server_.member(member);
        const std::string name = record ? record->value("realName", "") : "";
        const std::string phone = record ? record->value("mobilePhone", "") : "";
        const auto wishes = fixture_.value("wishes", Json::array());
        // Oldest first, so the newest has the highest id.
        for (auto it = wishes.rbegin(); it != wishes.rend(); ++it) {
            const Json& w = *it;
            // With the default of one day the wish is dated 90000 seconds back, 25 hours. Seeded
            // wishes at least a day old thus fall outside the 24 hours that add counts for its
            // daily limit.
            const double at = now - w.value("daysAgo", 1) * 86400.0 - 3600;
            // Without a reply the column stays NULL, and detail then leaves out both reply fields.
            // reply_at is filled in either case, one day after the wish.
            const bool replied = w.contains("reply");
            Json pictures = Json::array();
            for (const auto& p : w.value("photos", Json::array())) pictures.push_back(p);
            SqlStatement(
                db,
                "INSERT INTO wishes (member, contact_name, contact_mobile, title, content, created_at, status, "
                "reply, reply_at, products, pictures) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .bind(1, member)
                .bind(2, name)
                .bind(3, phone)
                .bind(4, w.value("title", ""))
                .bind(5, w.value("content", ""))
                .bind(6, static_cast<std::int64_t>(at))
                .bind(7, replied ? 1 : 0)
                .bind(8, replied ? std::optional<std::string>(w.value("reply", "")) : std::nullopt)
                .bind(9, static_cast<std::int64_t>(at + 86400))
                .bind(10, w.value("products", Json::array()).dump())
                .bind(11, pictures.dump())
                .run();
        }
    });
}

// Seeding comes first so that the fixture's wishes get lower ids than the new one and count
// towards the limits. The input is checked before the stored totals, and the first failed check
// supplies the text returned.
std::optional<std::string> WishPool::add(const std::string& member, const NewWish& wish) {
    seed(member);
    if (wish.title.empty() || utf16Length(wish.title) > kMostTitle) return "心愿标题不能为空且不超过25个字";
    if (wish.content.empty() || utf16Length(wish.content) > kMostContent) return "心愿描述不能为空且不超过200个字";
    if (!mobileValid(wish.contactMobile)) return "联系电话不正确";
    if (utf16Length(wish.contactName) > 20) return "联系人姓名过长";
    if (wish.photos.size() > kMostPhotos) return "最多上传3张照片";
    // Sum of this upload, added below to what the member already has stored.
    std::int64_t bytes = 0;
    for (const auto& p : wish.photos) {
        if (p.size() > kMostPhotoBytes) return "照片不能超过2M";
        if (!pictureType(p)) return "照片格式不正确";
        bytes += static_cast<std::int64_t>(p.size());
    }
    const double now = server_.now();
    std::optional<std::string> full;
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement live(db, "SELECT COUNT(*) FROM wishes WHERE member = ? AND deleted = 0");
        live.bind(1, member);
        // Reaching the limit already refuses: with 100 live wishes the new one would be the 101st.
        if (live.step() && live.integer(0) >= kMostLiveWishes) full = "心愿最多保存100个，请先删除不需要的心愿";
        // This is a sliding window of 86400 seconds, not a calendar day. Deleted wishes count too,
        // so removing one does not free a place for today.
        SqlStatement today(db, "SELECT COUNT(*) FROM wishes WHERE member = ? AND created_at > ?");
        today.bind(1, member).bind(2, static_cast<std::int64_t>(now - 86400));
        if (!full && today.step() && today.integer(0) >= kMostWishesADay) full = "今天的心愿已经许得够多了，明天再来吧";
        // SUM over no rows is NULL, which COALESCE turns into 0 for a member without photos.
        // Photos of removed wishes are gone from the table and no longer take up space.
        SqlStatement stored(db,
                            "SELECT COALESCE(SUM(LENGTH(p.bytes)), 0) FROM wish_photos p JOIN wishes w ON "
                            "w.id = p.wish_id WHERE w.member = ?");
        stored.bind(1, member);
        // Filling the space exactly is allowed: 22 MiB stored plus a 2 MiB photo passes, one byte
        // more is refused.
        if (!full && stored.step() && stored.integer(0) + bytes > kMostPhotoBytesInAll)
            full = "照片空间已满，请先删除不需要的心愿";
    });
    if (full) return full;
    server_.mallState().withDatabase([&](sqlite3* db) {
        // The reply stays NULL and the two lists start as empty JSON arrays, which detail parses
        // without special handling.
        SqlStatement(db,
                     "INSERT INTO wishes (member, contact_name, contact_mobile, title, content, created_at, status, "
                     "products, pictures) VALUES (?, ?, ?, ?, ?, ?, 0, '[]', '[]')")
            .bind(1, member)
            .bind(2, wish.contactName)
            .bind(3, wish.contactMobile)
            .bind(4, wish.title)
            .bind(5, wish.content)
            .bind(6, static_cast<std::int64_t>(now))
            .run();
        // Has to be read before the photos go in, since each of their inserts changes the last row
        // id.
        const std::int64_t wishId = sqlite3_last_insert_rowid(db);
        // Dereferencing pictureType relies on the earlier loop having refused any photo without a
        // type.
        for (const auto& p : wish.photos)
            SqlStatement(db, "INSERT INTO wish_photos (wish_id, bytes, content_type, name) VALUES (?, ?, ?, ?)")
                .bind(1, wishId)
                .blob(2, p)
                .bind(3, *pictureType(p))
                .bind(4, randomHex(16))
                .run();
    });
    return std::nullopt;
}

// Pages count from 1: page 3 with a size of 10 skips 20 rows. totalCount covers all the member's
// live wishes, not just this page.
WishPool::Json WishPool::page(const std::string& member, std::int64_t pageNo, std::int64_t pageSize) {
    seed(member);
    const auto statuses = fixture_.value("statuses", Json::object());
    Json items = Json::array();
    std::int64_t total = 0;
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement count(db, "SELECT COUNT(*) FROM wishes WHERE member = ? AND deleted = 0");
        count.bind(1, member);
        if (count.step()) total = count.integer(0);
        SqlStatement q(db,
                       "SELECT id, contact_name, contact_mobile, title, content, created_at, status FROM wishes WHERE "
                       "member = ? AND deleted = 0 ORDER BY id DESC LIMIT ? OFFSET ?");
        q.bind(1, member).bind(2, pageSize).bind(3, (pageNo - 1) * pageSize);
        while (q.step()) {
            // The fixture keys its labels by the status as text; a status it does not list gets an
            // empty label.
            const std::string status = std::to_string(q.integer(6));
            const std::string at = timeText(static_cast<double>(q.integer(5)));
            // userId goes out as a number here, so a nonempty member id must parse as one; an
            // empty id becomes 0.
            items.push_back({{"id", q.integer(0)},
                             {"userId", std::stoll(member.empty() ? "0" : member)},
                             {"contactName", q.text(1)},
                             {"contactMobile", q.text(2)},
                             {"wishTitle", q.text(3)},
                             {"wishContent", q.text(4)},
                             {"wishTime", at},
                             {"status", q.integer(6)},
                             {"statusStr", statuses.value(status, "")},
                             {"createTime", at}});
        }
    });
    return Json{{"items", items}, {"pageNo", pageNo}, {"pageSize", pageSize}, {"totalCount", total}};
}

// The query matches id and member together, so another member's wish gives the same empty result
// as a missing or deleted one.
std::optional<WishPool::Json> WishPool::detail(const std::string& member, std::int64_t id) {
    seed(member);
    std::optional<Json> out;
    const auto statuses = fixture_.value("statuses", Json::object());
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement q(db,
                       "SELECT id, contact_name, contact_mobile, title, content, created_at, status, reply, reply_at, "
                       "products, pictures FROM wishes WHERE id = ? AND member = ? AND deleted = 0");
        q.bind(1, id).bind(2, member);
        if (!q.step()) return;
        const std::string status = std::to_string(q.integer(6));
        Json pictures = Json::array();
        // Fixture pictures are stored as paths and get the server's base address only on reading,
        // so a changed address needs no update of the rows.
        for (const auto& p : Json::parse(q.text(10), nullptr, false))
            pictures.push_back(server_.baseUrl() + p.get<std::string>());
        // Uploaded photos follow in the order they were added. Their links end in .jpg even for a
        // PNG; the real type is kept in the row.
        SqlStatement photos(db, "SELECT name FROM wish_photos WHERE wish_id = ? ORDER BY id");
        photos.bind(1, id);
        while (photos.step()) pictures.push_back(server_.baseUrl() + "/wish/photo/" + photos.text(0) + ".jpg");
        Json products = Json::array();
        // Products are stored as a bare list of codes, and each is wrapped in an object for the
        // reply.
        for (const auto& p : Json::parse(q.text(9), nullptr, false)) products.push_back({{"productCode", p}});
        // Unlike in page, id, userId and status are sent as text. The three times all come from
        // created_at.
        Json j{{"id", std::to_string(q.integer(0))},
               {"userId", member},
               {"contactMobile", q.text(2)},
               {"wishTitle", q.text(3)},
               {"wishContent", q.text(4)},
               {"wishPicList", pictures},
               {"wishTime", timeText(static_cast<double>(q.integer(5)))},
               {"status", status},
               {"statusStr", statuses.value(status, "")},
               {"createTime", timeText(static_cast<double>(q.integer(5)))},
               {"updateTime", timeText(static_cast<double>(q.integer(5)))}};
        if (!q.text(1).empty()) j["contactName"] = q.text(1);
        if (auto reply = q.optText(7)) {
            j["replyContent"] = *reply;
            j["replyTime"] = timeText(static_cast<double>(q.integer(8)));
        }
        if (!products.empty()) j["wishDetailPOList"] = products;
        out = std::move(j);
    });
    return out;
}

bool WishPool::remove(const std::string& member, std::int64_t id) {
    seed(member);
    bool done = false;
    server_.mallState().withDatabase([&](sqlite3* db) {
        // Requiring deleted = 0 makes a second removal change no row, so it returns false.
        SqlStatement(db, "UPDATE wishes SET deleted = 1 WHERE id = ? AND member = ? AND deleted = 0")
            .bind(1, id)
            .bind(2, member)
            .run();
        // The count must be taken before the photo deletion below, which would overwrite it.
        done = sqlite3_changes(db) > 0;
        // A deleted wish's photos go with it.
        if (done) SqlStatement(db, "DELETE FROM wish_photos WHERE wish_id = ?").bind(1, id).run();
    });
    return done;
}

// Does not seed, as the viewer may be unknown and uploaded photos do not come from the fixture. An
// empty viewer is served on the name alone.
std::optional<std::pair<std::string, std::string>> WishPool::photo(const std::string& name, const std::string& viewer) {
    ensureOpen();
    std::optional<std::pair<std::string, std::string>> out;
    if (name.empty()) return out;
    server_.mallState().withDatabase([&](sqlite3* db) {
        SqlStatement q(db,
                       "SELECT p.bytes, p.content_type, w.member FROM wish_photos p JOIN wishes w ON w.id = p.wish_id "
                       "WHERE p.name = ? AND w.deleted = 0");
        q.bind(1, name);
        // Its random name is the key; a request signed in as another member is still refused.
        if (q.step() && (viewer.empty() || q.text(2) == viewer)) out = std::make_pair(q.text(0), q.text(1));
    });
    return out;
}

}  // namespace sandbox
