#pragma once
#include <string>
#include <string_view>

#include "platform/foundation/Value.h"

// The device's model name and the app's system information.

// The model name of this machine's identifier ("" when unknown).
std::string deviceName();
// The model name of a machine identifier such as "iPhone7,2" ("" when unknown).
std::string deviceNameForMachine(std::string_view machine);
// "device", "systemName", "systemVersion", "appName", "appVersion", "appBuildVersion";
// made once per process, values that are missing left out.
const fnd::Value& systemInfoDict();
