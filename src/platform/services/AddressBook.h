#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The phone's address book as the app reads it: people with a composite name, an organisation
// and phone-number texts, behind the member's permission. The stand-in keeps its people in memory;
// the simulator fills it from a contacts file, tests set them.
namespace sdk {

enum class AddressBookAuthorization { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

struct AddressBookPerson {
    int32_t recordId = 0;
    std::string compositeName;  // may be empty
    std::optional<std::string> organization;
    std::vector<std::string> phones;  // raw texts, in the order of their labels
};

class AddressBook {
public:
    // The device's book (one per process).
    static AddressBook& shared();
    // Back to an empty, undecided book (tests).
    static void reset();
    // Back to the device's book: the contacts file of the resources
    // (sandbox/data/device/contacts.json), access given. The book starts so.
    static void resetToDevice();

    static AddressBookAuthorization authorizationStatus();
    // Asks the member; the answer (grantOnRequest) comes on the main loop and changes the status
    // only while it is undecided.
    static void requestAccess(std::function<void(bool granted)> completion);

    // All people in the book's order; none while access is missing.
    std::vector<AddressBookPerson> allPeople() const;

    // Set by tests and the simulator.
    void setPeople(std::vector<AddressBookPerson> people);
    // Reads {"contacts": [{"name", "organization", "phones": [...]}]}; ids count from 1 in file order.
    bool loadFile(const std::filesystem::path& file);
    void setAuthorization(AddressBookAuthorization status) { authorization_ = status; }
    // What the member answers when asked.
    bool grantOnRequest = true;
    int requestCount() const { return requests_; }

private:
    std::vector<AddressBookPerson> people_;
    AddressBookAuthorization authorization_ = AddressBookAuthorization::NotDetermined;
    int requests_ = 0;
};

// Answers a search text with the ids of contacts whose name or whose number matches. Names match
// on their characters and, through the spellings function, on other spellings of them (full
// pinyin and initials, as the caller gives them); numbers match on a run of digits.
class ContactSearchIndex {
public:
    using Spellings = std::function<std::vector<std::string>(std::string_view name)>;

    static ContactSearchIndex& shared();

    void setSpellings(Spellings spellings) { spellings_ = std::move(spellings); }
    void reset();
    void add(int64_t id, const std::string& name, const std::vector<std::string>& phones);

    struct Matches {
        std::vector<int64_t> byName;
        std::vector<int64_t> byPhone;
    };
    Matches search(std::string_view text) const;
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        int64_t id;
        std::vector<std::string> nameKeys;  // lower case
        std::vector<std::string> phones;    // digits only
    };
    std::vector<Entry> entries_;
    Spellings spellings_;
};

}  // namespace sdk
