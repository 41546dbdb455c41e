/*
 * Keeps the phone's contacts and a search over them in memory, as two separate process-wide
 * objects. The book is filled from a JSON file or by setPeople and hands out its people only while
 * the status is Authorized; a permission request is answered later on the main loop. The index
 * does not read the book: a caller adds each contact with its id, the texts are normalised at that
 * moment, and search then looks for substrings.
 */
#include "platform/services/AddressBook.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/RunLoop.h"

namespace sdk {

namespace {

// The device's book as the simulator starts it: the contacts file of the resources, access given.
std::unique_ptr<AddressBook> deviceBook() {
    auto b = std::make_unique<AddressBook>();
    // When the file cannot be read the book stays empty and undecided, so requestAccess can still
    // settle it.
    if (b->loadFile(fnd::AppFolders::resourceRoot() / "sandbox" / "data" / "device" / "contacts.json"))
        b->setAuthorization(AddressBookAuthorization::Authorized);
    return b;
}

// The resets swap the whole object behind this pointer, so a reference from shared() must not be
// kept across them.
std::unique_ptr<AddressBook>& book() {
    static std::unique_ptr<AddressBook> b = deviceBook();
    return b;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower takes unsigned char values or EOF; a negative char from a non-ASCII name would be
    // undefined behaviour without the cast.
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string digitsOf(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c >= '0' && c <= '9') out += c;
    return out;
}

}  // namespace

AddressBook& AddressBook::shared() { return *book(); }

void AddressBook::reset() { book() = std::make_unique<AddressBook>(); }

void AddressBook::resetToDevice() { book() = deviceBook(); }

AddressBookAuthorization AddressBook::authorizationStatus() { return shared().authorization_; }

void AddressBook::requestAccess(std::function<void(bool granted)> completion) {
    auto& b = shared();
    ++b.requests_;
    // The member answers later, on the main loop; an earlier answer stands.
    fnd::RunLoop::main().post([completion = std::move(completion)] {
        // Looks the book up again, since a reset between request and answer destroys the one that
        // counted the request.
        auto& book = shared();
        if (book.authorization_ == AddressBookAuthorization::NotDetermined)
            book.authorization_ =
                book.grantOnRequest ? AddressBookAuthorization::Authorized : AddressBookAuthorization::Denied;
        if (completion) completion(book.authorization_ == AddressBookAuthorization::Authorized);
    });
}

std::vector<AddressBookPerson> AddressBook::allPeople() const {
    if (authorization_ != AddressBookAuthorization::Authorized) return {};
    return people_;
}

void AddressBook::setPeople(std::vector<AddressBookPerson> people) { people_ = std::move(people); }

bool AddressBook::loadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return false;
    // With exceptions off, broken JSON comes back as a discarded value. Each failure returns
    // before people_ is touched, so the old people stay.
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.contains("contacts") || !doc["contacts"].is_array()) return false;
    std::vector<AddressBookPerson> people;
    int32_t id = 0;
    for (const auto& c : doc["contacts"]) {
        AddressBookPerson p;
        // Each array element takes an id, even one without a name or phones, so ids match file
        // positions.
        p.recordId = ++id;
        if (c.contains("name") && c["name"].is_string()) p.compositeName = c["name"].get<std::string>();
        if (c.contains("organization") && c["organization"].is_string())
            p.organization = c["organization"].get<std::string>();
        if (c.contains("phones") && c["phones"].is_array())
            for (const auto& ph : c["phones"])
                if (ph.is_string()) p.phones.push_back(ph.get<std::string>());
        people.push_back(std::move(p));
    }
    people_ = std::move(people);
    return true;
}

ContactSearchIndex& ContactSearchIndex::shared() {
    static ContactSearchIndex index;
    return index;
}

// The spellings function stays, so contacts added afterwards still get their spellings.
void ContactSearchIndex::reset() { entries_.clear(); }

void ContactSearchIndex::add(int64_t id, const std::string& name, const std::vector<std::string>& phones) {
    Entry e{id, {lower(name)}, {}};
    // Spellings are taken once, here; a function set later does not change entries already added.
    if (spellings_)
        for (auto& s : spellings_(name))
            if (!s.empty()) e.nameKeys.push_back(lower(s));
    for (const auto& p : phones) {
        auto d = digitsOf(p);
        if (!d.empty()) e.phones.push_back(d);
    }
    entries_.push_back(std::move(e));
}

ContactSearchIndex::Matches ContactSearchIndex::search(std::string_view text) const {
    Matches m;
    std::string needle = lower(text);
    // "138 0013" is looked for as "1380013", the form digitsOf gives stored numbers.
    needle.erase(std::remove(needle.begin(), needle.end(), ' '), needle.end());
    // An empty needle would be found in every key, and all_of below would count it as digits.
    if (needle.empty()) return m;
    bool digitsOnly = std::all_of(needle.begin(), needle.end(), [](char c) { return c >= '0' && c <= '9'; });
    for (const auto& e : entries_) {
        if (std::any_of(e.nameKeys.begin(), e.nameKeys.end(),
                        [&](const std::string& k) { return k.find(needle) != std::string::npos; }))
            m.byName.push_back(e.id);
        if (digitsOnly && std::any_of(e.phones.begin(), e.phones.end(),
                                      [&](const std::string& p) { return p.find(needle) != std::string::npos; }))
            m.byPhone.push_back(e.id);
    }
    return m;
}

}  // namespace sdk
