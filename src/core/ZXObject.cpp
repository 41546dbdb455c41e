/*
 * Attaches values to objects from outside, through one static table keyed by weak pointers to the
 * owners. The setters reach an owner's entry through zxFind with make set, which also sweeps out
 * entries of dead owners; the getters only look up and add nothing. Event blocks are stored for
 * the caller to fetch and run, while receive blocks are run here by sendObjectWithIdentifier. The
 * default and single-object variants use the same maps under fixed identifiers.
 */
#include "core/ZXObject.h"

#include <map>
#include <optional>

#include "platform/foundation/Queue.h"

namespace {

// Events and receivers have separate maps, so one identifier can serve in both without a clash.
struct ZXAttachments {
    std::any object;
    std::map<std::string, ZXEventBlock> events;
    std::map<std::string, ZXReceiveBlock> receivers;
    // Empty until a height is set, which tells a stored 0 from none at all.
    std::optional<float> rowHeight;
};

using ZXTable = std::map<std::weak_ptr<fnd::Object>, ZXAttachments, std::owner_less<std::weak_ptr<fnd::Object>>>;

ZXTable& zxTable() {
    static ZXTable table;
    return table;
}

// Drops what belongs to objects that are gone. The weak key keeps a dead
// object's control block, so its address cannot be mistaken for a new one.
void zxPurge() {
    for (auto it = zxTable().begin(); it != zxTable().end();) {
        if (it->first.expired())
            it = zxTable().erase(it);
        else
            ++it;
    }
}

// nullptr for an object that is not owned by a shared pointer.
ZXAttachments* zxFind(fnd::Object& owner, bool make) {
    std::weak_ptr<fnd::Object> key = owner.weak_from_this();
    if (key.expired()) return nullptr;
    if (make) {
        // Sweeping only when something is stored means that the attachments of a dead owner stay
        // in memory until the next setter call on a living one.
        zxPurge();
        return &zxTable()[key];
    }
    auto it = zxTable().find(key);
    return it == zxTable().end() ? nullptr : &it->second;
}

}  // namespace

void performWithCompletionHandler(std::function<void()> work, std::function<void()> completion) {
    fnd::Queue::global().async(std::move(work), std::move(completion));
}

void setZXObject(fnd::Object& owner, std::any object) {
    // An owner without a shared pointer gives nullptr and the value is dropped silently; the other
    // setters do the same.
    if (auto* a = zxFind(owner, true)) a->object = std::move(object);
}

std::any getZXObject(fnd::Object& owner) {
    auto* a = zxFind(owner, false);
    return a ? a->object : std::any();
}

void handlerEventWithBlockWithIdentifier(fnd::Object& owner, ZXEventBlock block, const std::string& identifier) {
    if (auto* a = zxFind(owner, true)) a->events[identifier] = std::move(block);
}

ZXEventBlock blockForEventWithIdentifier(fnd::Object& owner, const std::string& identifier) {
    auto* a = zxFind(owner, false);
    if (!a) return nullptr;
    auto it = a->events.find(identifier);
    // The caller gets a copy, which stays usable after the stored block is replaced; an empty
    // block means none was found.
    return it == a->events.end() ? nullptr : it->second;
}

void handlerDefaultEventWithBlock(fnd::Object& owner, ZXEventBlock block) {
    handlerEventWithBlockWithIdentifier(owner, std::move(block), kZXDefaultEventIdentifier);
}

ZXEventBlock blockForDefaultEvent(fnd::Object& owner) {
    return blockForEventWithIdentifier(owner, kZXDefaultEventIdentifier);
}

void receiveObjectWithIdentifier(fnd::Object& owner, ZXReceiveBlock block, const std::string& identifier) {
    if (auto* a = zxFind(owner, true)) a->receivers[identifier] = std::move(block);
}

void sendObjectWithIdentifier(fnd::Object& owner, const std::any& object, const std::string& identifier) {
    auto* a = zxFind(owner, false);
    if (!a) return;
    auto it = a->receivers.find(identifier);
    if (it == a->receivers.end() || !it->second) return;
    ZXReceiveBlock block = it->second;  // the block may replace itself
    block(object);
}

void receiveObject(fnd::Object& owner, ZXReceiveBlock block) {
    receiveObjectWithIdentifier(owner, std::move(block), kZXSingleObjectIdentifier);
}

void sendObject(fnd::Object& owner, const std::any& object) {
    sendObjectWithIdentifier(owner, object, kZXSingleObjectIdentifier);
}

void setZXRowHeight(fnd::Object& owner, float height) {
    if (auto* a = zxFind(owner, true)) a->rowHeight = height;
}

float zxRowHeight(fnd::Object& owner) {
    auto* a = zxFind(owner, false);
    return a && a->rowHeight ? *a->rowHeight : -1.0f;
}
