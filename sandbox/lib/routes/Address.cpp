/*
 * Serves a member's delivery addresses: listing, adding, changing and deleting them. Addresses are
 * stored with just a region id, and the province, city and area names are worked out from an index
 * of the region tree when a reply is built. The books sit in the server state under "addresses",
 * keyed by member id, and are read and changed inside withState. Registration first fills them
 * from a fixture, then adds the four routes, which work on the book of the signed-in member. The
 * routes keep the default address at the front and mark the first address added as default.
 */
#include "sandbox/lib/OnFirstUse.h"
#include "sandbox/lib/RequestParsing.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/routes/AccountState.h"
#include "sandbox/lib/routes/Routes.h"

#include <fstream>
#include <map>
#include <memory>

namespace sandbox {

namespace {

using acct::refuse;

constexpr std::size_t kMaxAddresses = 20;
// Characters, not bytes: a Chinese name takes three bytes a character.
constexpr std::size_t kMaxConsignee = 20;
// Compared with memberCharacters, so 100 Chinese characters pass although they take 300 bytes.
constexpr std::size_t kMaxStreet = 100;

// One node of the region tree, stored under its id. Top-level nodes have "0" as parentId, which
// ends the walk upwards in addrListForm. A region with children is not a leaf, and addrRefusal
// does not accept it for an address.
struct AddrRegion {
    std::string name, parentId;
    int level = 0;  // 1 province, 2 city, 3 area
    bool leaf = true;
};
using AddrRegions = std::map<std::string, AddrRegion>;

// Flattens the nested tree by recursion, one level deeper per call. A city "B" inside province "A"
// is stored as parent "A", level 2, and its areas as parent "B", level 3. An id that occurs twice
// keeps the entry written last.
void addrIndex(const Json& nodes, const std::string& parent, int level, AddrRegions& out) {
    if (!nodes.is_array()) return;
    for (const auto& n : nodes) {
        std::string id = n.value("regionId", std::string());
        bool hasChildren = n.contains("children") && n["children"].is_array() && !n["children"].empty();
        out[id] = AddrRegion{n.value("regionName", std::string()), parent, level, !hasChildren};
        if (hasChildren) addrIndex(n["children"], id, level + 1, out);
    }
}

// The address as the list replies carry it: the region spelled out from the server's own tree.
Json addrListForm(const AddrRegions& regions, const Json& a) {
    std::string id = a.value("regionId", std::string());
    std::string province, provinceName, city, cityName, area, areaName;
    // Climbs from the stored region to the top, filling the slot of each level it meets. An area
    // fills area, city and province in turn; a city without areas leaves the area fields empty. An
    // id missing from the index ends the climb, and its names stay empty.
    for (std::string at = id; !at.empty();) {
        auto it = regions.find(at);
        if (it == regions.end()) break;
        if (it->second.level == 1) province = at, provinceName = it->second.name;
        if (it->second.level == 2) city = at, cityName = it->second.name;
        if (it->second.level == 3) area = at, areaName = it->second.name;
        at = it->second.parentId == "0" ? std::string() : it->second.parentId;
    }
    // regionName is the name of the stored region itself, whatever its level, and not the path.
    auto region = regions.find(id);
    return Json{{"addressId", a.value("addressId", std::string())},
                {"consignee", a.value("consignee", std::string())},
                {"regionId", id},
                {"regionName", region == regions.end() ? std::string() : region->second.name},
                {"provinceId", province},
                {"provinceName", provinceName},
                {"cityId", city},
                {"cityName", cityName},
                {"areaId", area},
                {"areaName", areaName},
                {"address", a.value("address", std::string())},
                {"zipcode", a.value("zipcode", std::string())},
                {"phoneMobile", a.value("phoneMobile", std::string())},
                {"phoneTel", a.value("phoneTel", std::string())},
                {"isDefault", a.value("isDefault", false)}};
}

// Under withState: the member's addresses, the default first.
Json& addrBook(Json& root, const std::string& userId) {
    // Creates the member's book when there is none yet, so callers always get an array. The
    // reference points into root and is valid only while root is not rearranged.
    Json& books = root["addresses"];
    if (!books.is_object()) books = Json::object();
    Json& book = books[userId];
    if (!book.is_array()) book = Json::array();
    return book;
}

// Starts at index 1 because a default already at the front needs no move. It moves a single entry
// and keeps the order of the rest: with C as default, A, B, C becomes C, A, B. The flags are not
// changed.
void addrDefaultFirst(Json& book) {
    for (std::size_t i = 1; i < book.size(); ++i)
        if (book[i].value("isDefault", false)) {
            // Copied before the erase, which destroys the element and shifts those behind it.
            Json d = book[i];
            book.erase(book.begin() + static_cast<std::ptrdiff_t>(i));
            book.insert(book.begin(), d);
            return;
        }
}

// One counter, starting at 5001, serves all members, so an address id is unique across the books.
// It has to run under withState, or two requests could draw the same number.
std::string addrNextId(Json& root) {
    Json& next = root["nextAddressId"];
    if (!next.is_number_integer()) next = 5001;
    int id = next.get<int>();
    next = id + 1;
    return std::to_string(id);
}

// What is wrong with the fields of an address, or "" when they will do.
std::string addrRefusal(const AddrRegions& regions, const std::string& consignee, const std::string& regionId,
                        const std::string& address, const std::string& phone, const std::string& zipcode,
                        const std::string& phoneTel) {
    // Rules out an unknown or empty id as well as a province or city that still has regions below
    // it.
    auto region = regions.find(regionId);
    if (region == regions.end() || !region->second.leaf) return "请选择完整的配送区域";
    // Each refusal names its field as the form labels it, and a limit says what it is.
    if (consignee.empty()) return "请填写收货人姓名";
    if (memberCharacters(consignee) > kMaxConsignee) return "收货人姓名最多20个字";
    if (address.empty()) return "请填写详细地址";
    if (memberCharacters(address) > kMaxStreet) return "详细地址最多100个字";
    // The courier texts this number, so it is a mobile one.
    if (!acct::validPhone(phone)) return "联系电话请填写11位手机号码";
    // The form sends neither of these; another client may, within what a postcode and a landline are.
    if (!zipcode.empty() && !isPostcode(zipcode)) return "邮政编码格式不正确";
    // An empty landline passes, since there is no character to object to. Otherwise up to 20
    // digits, plus signs, hyphens and spaces are accepted.
    if (phoneTel.size() > 20 || phoneTel.find_first_not_of("0123456789-+ ") != std::string::npos)
        return "固定电话格式不正确";
    return {};
}

}  // namespace

void registerAddressRoutes(Server& server) {
    // The directory is copied into the lambda, so building the index later does not depend on a
    // local of this function.
    OnFirstUse regions([dir = server.dataDir()] {
        AddrRegions index;
        addrIndex(regionTree(dir), "0", 1, index);
        return index;
    });
    {
        std::ifstream in(server.dataDir() / "addresses.json");
        // Parsing runs with exceptions off. A missing or malformed file gives a value that is not
        // an object, and the load below then leaves the state as it is.
        Json fixture = in ? Json::parse(in, nullptr, false) : Json();
        server.withState([&](Json& root) {
            if (!fixture.is_object()) return 0;
            for (auto& [userId, list] : fixture.items()) {
                if (!list.is_array()) continue;
                // Taken by value, since the id is written into the copy; an addressId given in the
                // fixture is overwritten.
                for (Json a : list) {
                    // The id first: adding the counter may move the books inside the state.
                    a["addressId"] = addrNextId(root);
                    addrBook(root, userId).push_back(a);
                }
                addrDefaultFirst(addrBook(root, userId));
            }
            return 0;
        });
    }

    server.route(
        "POST", "/user/queryAddresses.action",
        [regions](const Context& ctx) {
            // The lambda returns a copy of the book, so the replies are built after withState has
            // ended.
            Json book = ctx.server.withState([&](Json& root) { return addrBook(root, ctx.userId); });
            Json out = Json::array();
            for (const auto& a : book) out.push_back(addrListForm(*regions, a));
            return Context::ok(out);
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/addAddressDetail.action",
        [regions](const Context& ctx) -> Json {
            // These checks need just the request and the region index, so they run before the
            // state is entered.
            std::string why = addrRefusal(*regions, ctx.field("consignee"), ctx.field("regionId"), ctx.field("address"),
                                          ctx.field("phoneMobile"), ctx.field("zipcode"), ctx.field("phoneTel"));
            if (!why.empty()) return refuse("300", why);
            return ctx.server.withState([&](Json& root) -> Json {
                // Counted in the same withState call that appends, so two requests at once cannot
                // both take the twentieth place.
                if (addrBook(root, ctx.userId).size() >= kMaxAddresses) return refuse("300", "收货地址最多保存20个");
                // The number is drawn before the book reference is taken, for the same reason as
                // in the fixture load.
                std::string id = addrNextId(root);
                Json& book = addrBook(root, ctx.userId);
                // The first address of an empty book becomes the default. Later ones are appended
                // without the flag, so the default stays in front without reordering.
                Json a{{"addressId", id},
                       {"consignee", ctx.field("consignee")},
                       {"regionId", ctx.field("regionId")},
                       {"address", ctx.field("address")},
                       {"phoneMobile", ctx.field("phoneMobile")},
                       {"zipcode", ctx.field("zipcode")},
                       {"phoneTel", ctx.field("phoneTel")},
                       {"isDefault", book.empty()}};
                book.push_back(a);
                return Context::ok(addrListForm(*regions, a));
            });
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/updateAddressDetail.action",
        [regions](const Context& ctx) -> Json {
            // The id arrives as "addrId" here, while the delete route reads "addressId".
            std::string id = ctx.field("addrId");
            return ctx.server.withState([&](Json& root) -> Json {
                Json& book = addrBook(root, ctx.userId);
                Json* found = nullptr;
                for (auto& a : book)
                    if (a.value("addressId", std::string()) == id) found = &a;
                if (id.empty() || !found) return refuse("300", "收货地址不存在");
                // Changes are made on a copy, so a refusal further down leaves the stored address
                // untouched.
                Json changed = *found;
                // A field the request leaves out keeps its old value, while one sent empty
                // replaces it. The merged address is then checked as a whole, so a stored value
                // that breaks the rules causes a refusal even when the request did not touch it.
                for (const char* key : {"consignee", "regionId", "address", "phoneMobile", "zipcode", "phoneTel"})
                    if (ctx.request.hasField(key)) changed[key] = ctx.field(key);
                std::string why = addrRefusal(
                    *regions, changed.value("consignee", std::string()), changed.value("regionId", std::string()),
                    changed.value("address", std::string()), changed.value("phoneMobile", std::string()),
                    changed.value("zipcode", std::string()), changed.value("phoneTel", std::string()));
                if (!why.empty()) return refuse("300", why);
                // The flag can set the default but not remove it: "0" or a missing flag leaves the
                // present state. To change the default, another address has to be made default.
                std::string flag = ctx.field("isDefault");
                bool makeDefault = flag == "1" || flag == "true";
                // The old flags are cleared before the new one is set, so the book does not end up
                // with two defaults. This comes after the checks, when nothing can be refused any
                // more.
                if (makeDefault)
                    for (auto& a : book) a["isDefault"] = false;
                changed["isDefault"] = makeDefault || found->value("isDefault", false);
                *found = changed;
                // Reordering may put another address where found points, so the reply is built
                // from changed.
                addrDefaultFirst(book);
                return Context::ok(addrListForm(*regions, changed));
            });
        },
        RouteOptions::memberOnly());

    server.route(
        "POST", "/user/deleteAddress.action",
        [](const Context& ctx) -> Json {
            std::string id = ctx.field("addressId");
            return ctx.server.withState([&](Json& root) -> Json {
                Json& book = addrBook(root, ctx.userId);
                for (std::size_t i = 0; i < book.size(); ++i) {
                    if (book[i].value("addressId", std::string()) != id) continue;
                    bool wasDefault = book[i].value("isDefault", false);
                    book.erase(book.begin() + static_cast<std::ptrdiff_t>(i));
                    // Deleting the default passes the flag to the address that is now first. From
                    // A (default), B, C, deleting A leaves B as default, already at the front, so
                    // no reordering is needed.
                    if (wasDefault && !book.empty()) book[0]["isDefault"] = true;
                    return Context::ok(true);
                }
                return refuse("300", "收货地址不存在");
            });
        },
        RouteOptions::memberOnly());
}

}  // namespace sandbox
