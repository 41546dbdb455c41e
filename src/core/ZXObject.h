#pragma once
#include <any>
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"

// Values attached to any object made by create(): a free object, event blocks
// and receive blocks by identifier, and a row height. They go with the object.
using ZXEventBlock = std::function<void(const std::any& value)>;
using ZXReceiveBlock = std::function<void(const std::any& object)>;

inline constexpr const char* kZXDefaultEventIdentifier = "zxDefaultEventHandler";
inline constexpr const char* kZXSingleObjectIdentifier = "ZXObjectSingleObjectDictionary";

// Runs work on a background queue, then completion on the main loop.
void performWithCompletionHandler(std::function<void()> work, std::function<void()> completion);

void setZXObject(fnd::Object& owner, std::any object);
std::any getZXObject(fnd::Object& owner);

void handlerEventWithBlockWithIdentifier(fnd::Object& owner, ZXEventBlock block, const std::string& identifier);
ZXEventBlock blockForEventWithIdentifier(fnd::Object& owner, const std::string& identifier);
void handlerDefaultEventWithBlock(fnd::Object& owner, ZXEventBlock block);
ZXEventBlock blockForDefaultEvent(fnd::Object& owner);

void receiveObjectWithIdentifier(fnd::Object& owner, ZXReceiveBlock block, const std::string& identifier);
// Calls the receive block of the identifier; nothing when none is stored.
void sendObjectWithIdentifier(fnd::Object& owner, const std::any& object, const std::string& identifier);
void receiveObject(fnd::Object& owner, ZXReceiveBlock block);
void sendObject(fnd::Object& owner, const std::any& object);

void setZXRowHeight(fnd::Object& owner, float height);
// -1 when none is stored.
float zxRowHeight(fnd::Object& owner);
