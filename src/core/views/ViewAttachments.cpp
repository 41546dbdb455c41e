/*
 * Keeps a process-wide table from an owner's address to its keyed objects, with a weak reference
 * that shows whether the owner still lives. No destructor hook is used: each read or write first
 * sweeps out entries of dead owners, so their objects stay until the next call here.
 */
#include "core/views/ViewAttachments.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"

namespace {
struct OwnerAttachments {
    std::weak_ptr<const fnd::Object> owner;
    std::map<std::string, std::shared_ptr<void>> objects;
};

std::map<const fnd::Object*, OwnerAttachments>& attachmentTable() {
    static std::map<const fnd::Object*, OwnerAttachments> table;
    return table;
}

// Entries of owners that are gone (their address may be reused).
// Their objects are destroyed after the table is consistent again, as their
// destructors may come back here.
void dropOrphans() {
    auto& table = attachmentTable();
    std::vector<std::map<std::string, std::shared_ptr<void>>> doomed;
    for (auto it = table.begin(); it != table.end();) {
        if (it->second.owner.expired()) {
            doomed.push_back(std::move(it->second.objects));
            it = table.erase(it);
        } else {
            ++it;
        }
    }
}
}  // namespace

std::shared_ptr<void> attachedObject(const fnd::Object& owner, const std::string& key) {
    dropOrphans();
    auto& table = attachmentTable();
    auto it = table.find(&owner);
    if (it == table.end()) return nullptr;
    auto found = it->second.objects.find(key);
    return found == it->second.objects.end() ? nullptr : found->second;
}

void setAttachedObject(fnd::Object& owner, const std::string& key, std::shared_ptr<void> object) {
    dropOrphans();
    auto& entry = attachmentTable()[&owner];
    // A new entry has an empty weak reference and is filled in here. The owner must be held by a
    // shared_ptr, or the reference stays empty and the next sweep drops the entry.
    if (entry.owner.expired()) entry = OwnerAttachments{owner.weak_from_this(), {}};
    // A null object removes the key.
    if (object)
        entry.objects[key] = std::move(object);
    else
        entry.objects.erase(key);
}
