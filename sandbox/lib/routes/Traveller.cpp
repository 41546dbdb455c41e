/*
 * Keeps each member's list of saved travellers in the server's shared JSON state. Registration
 * seeds the lists from a fixture, and four member-only routes then list, add, change and delete
 * entries. Changes run inside withState, where contactBook finds the member's list; added and
 * changed entries pass contactRefusal before they are stored, and contactForm shapes what the
 * replies carry.
 */
#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Routes.h"

#include <fstream>

namespace sandbox {

namespace {

using acct::refuse;

constexpr std::size_t kMaxContacts = 50;

// Under withState: the member's travellers, in the order they were added.
Json& contactBook(Json& root, const std::string& userId) {
    // Creates the missing levels on the way, so even a read leaves an empty list behind. The
    // returned reference points into root and must not be used after withState ends.
    Json& books = root["contacts"];
    if (!books.is_object()) books = Json::object();
    Json& book = books[userId];
    if (!book.is_array()) book = Json::array();
    return book;
}

std::string nextContactId(Json& root) {
    Json& next = root["nextContactId"];
    // One counter serves all members, and it only goes up, so the id of a deleted traveller is not
    // given out again. The first id is "7001", the next "7002".
    if (!next.is_number_integer()) next = 7001;
    int id = next.get<int>();
    next = id + 1;
    return std::to_string(id);
}

bool validDay(const std::string& day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    // The digits are checked before std::stoi runs, so it cannot throw on them. The ranges are 1
    // to 12 for the month and 1 to 31 for the day.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (day[i] < '0' || day[i] > '9') return false;
    int m = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2));
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

// What is wrong with a traveller, or "" when it will do. A guest added by name alone carries no
// certificate at all.
std::string contactRefusal(const Json& c) {
    std::string name = c.value("realName", std::string());
    // The size counts bytes, so 60 allows twenty Chinese characters of three bytes each in UTF-8.
    if (name.empty() || name.size() > 60) return "请填写姓名";
    std::string code = c.value("certificateCode", std::string());
    std::string number = c.value("certificateNumber", std::string());
    // Without a certificate type the checks end here: a number on its own is refused, and a name
    // alone is accepted.
    if (code.empty()) return number.empty() ? std::string() : "请选择证件类型";
    if (!acct::certificateTypeName(code)) return "证件类型不正确";
    if (code == "01" && !number.empty() && !acct::validResidentId(number)) return "身份证号码不正确";
    if (number.size() > 30) return "证件号码不正确";
    std::string birthday = c.value("birthday", std::string());
    if (!birthday.empty() && !validDay(birthday)) return "出生日期不正确";
    std::string sex = c.value("sex", std::string());
    if (!sex.empty() && sex != "M" && sex != "F") return "性别不正确";
    return {};
}

// The traveller as the replies carry it.
Json contactForm(const Json& c) {
    // Works on a copy, so the certificate name and the default country "1" appear in replies
    // without being written to the stored entry.
    Json out = c;
    std::string code = c.value("certificateCode", std::string());
    const char* name = acct::certificateTypeName(code);
    out["certificateName"] = name ? name : "";
    if (!out.contains("country") || out["country"].get<std::string>().empty()) out["country"] = "1";
    return out;
}

// Both add and update copy just these fields from a request, so a client cannot set contactId or
// store keys of its own.
const char* const kContactFields[] = {"realName", "certificateCode", "certificateNumber", "sex",
                                      "phone",    "country",         "birthday",          "email"};

}  // namespace

void registerTravellerRoutes(Server& server) {
    {
        std::ifstream in(server.dataDir() / "traveller" / "contacts.json");
        Json fixture = in ? Json::parse(in, nullptr, false) : Json();
        server.withState([&](Json& root) {
            // Seeding is skipped once the state has a "contacts" key, so travellers that a member
            // changed or deleted are not brought back from the fixture.
            if (!fixture.is_object() || root.contains("contacts")) return 0;
            for (auto& [userId, list] : fixture.items()) {
                if (!list.is_array()) continue;
                for (Json c : list) {
                    c["contactId"] = nextContactId(root);
                    contactBook(root, userId).push_back(c);
                }
            }
            return 0;
        });
    }

    server.route(
        "POST", "/user/queryContactList.action",
        [](const Context& ctx) {
            // The lambda returns the list by value, so the copy is made under withState and the
            // formatting happens outside it.
            Json book = ctx.server.withState([&](Json& root) { return contactBook(root, ctx.userId); });
            Json out = Json::array();
            for (const auto& c : book) out.push_back(contactForm(c));
            return Context::ok(out);
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/addContact.action",
        [](const Context& ctx) -> Json {
            Json c = Json::object();
            for (const char* key : kContactFields) c[key] = ctx.field(key);
            std::string why = contactRefusal(c);
            if (!why.empty()) return refuse("300", why);
            return ctx.server.withState([&](Json& root) -> Json {
                // The limit test and the insertion share one withState call, so two additions at
                // once cannot both take the last place. With 49 saved the next is accepted, with
                // 50 it is refused.
                if (contactBook(root, ctx.userId).size() >= kMaxContacts) return refuse("300", "常用旅客最多保存50位");
                c["contactId"] = nextContactId(root);
                contactBook(root, ctx.userId).push_back(c);
                return Context::ok(contactForm(c));
            });
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/updateContactDetail.action",
        [](const Context& ctx) -> Json {
            std::string id = ctx.field("contactId");
            return ctx.server.withState([&](Json& root) -> Json {
                Json* found = nullptr;
                for (auto& c : contactBook(root, ctx.userId))
                    if (c.value("contactId", std::string()) == id) found = &c;
                if (id.empty() || !found) return refuse("300", "常用旅客不存在");
                // Edits go to a copy that is checked as a whole and then written back, so a
                // refused change leaves the stored traveller as it was.
                Json changed = *found;
                // A field that was not sent keeps its old value, while one sent empty is cleared.
                for (const char* key : kContactFields)
                    if (ctx.request.hasField(key)) changed[key] = ctx.field(key);
                std::string why = contactRefusal(changed);
                if (!why.empty()) return refuse("300", why);
                *found = changed;
                return Context::ok(contactForm(changed));
            });
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/deleteContact.action",
        [](const Context& ctx) -> Json {
            std::string id = ctx.field("contactId");
            return ctx.server.withState([&](Json& root) -> Json {
                Json& book = contactBook(root, ctx.userId);
                for (std::size_t i = 0; i < book.size(); ++i) {
                    if (book[i].value("contactId", std::string()) != id) continue;
                    // Erasing shifts the later entries down, so the loop returns at once instead
                    // of going on with a stale index.
                    book.erase(book.begin() + static_cast<std::ptrdiff_t>(i));
                    return Context::ok(Json::array());
                }
                return refuse("300", "常用旅客不存在");
            });
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
