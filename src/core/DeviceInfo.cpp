/*
 * Turns the machine identifier reported by uname into a model name through a fixed table, and
 * gathers device, system and app details in one dictionary. The device and system part is built on
 * the first call of systemInfoDict and kept for the life of the process, while the two app version
 * fields are written again on each call. Callers get a reference to that one shared dictionary, so
 * a reference kept from an earlier call shows the later values too.
 */
#include "core/DeviceInfo.h"

#include "core/AppInfo.h"

#include <sys/utsname.h>

#include <cstdio>
#include <utility>

#include "core/Constants.h"

namespace {

struct DeviceInfoRow {
    const char* machine;
    const char* name;
};

// Matched by exact text, so a new model needs its own row for each identifier it reports. i386 and
// x86_64 are processor names, not device identifiers, and both map to plain "iPhone".
constexpr DeviceInfoRow kDeviceInfoModels[] = {
    {"i386", "iPhone"},           {"x86_64", "iPhone"},
    {"iPhone1,1", "iPhone 2G"},   {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},  {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},    {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4S"},   {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5"},    {"iPhone5,3", "iPhone 5c"},
    {"iPhone5,4", "iPhone 5c"},   {"iPhone6,1", "iPhone 5s"},
    {"iPhone6,2", "iPhone 5s"},   {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},    {"iPod1,1", "iPod Touch 1G"},
    {"iPod2,1", "iPod Touch 2G"}, {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"}, {"iPod5,1", "iPod Touch 5G"},
    {"iPad1,1", "iPad"},          {"iPad2,1", "iPad 2"},
    {"iPad2,2", "iPad 2"},        {"iPad2,3", "iPad 2"},
    {"iPad2,4", "iPad 2"},        {"iPad3,1", "iPad 3"},
    {"iPad3,2", "iPad 3"},        {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4"},        {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4"},        {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},      {"iPad4,3", "iPad Air"},
    {"iPad2,5", "iPad mini"},     {"iPad2,6", "iPad mini"},
    {"iPad2,7", "iPad mini"},     {"iPad4,4", "iPad mini 2G"},
    {"iPad4,5", "iPad mini 2G"},  {"iPad4,6", "iPad mini 2G"},
};

// If uname fails the struct is zeroed again, so every field reads as an empty string and the
// callers need no error path.
struct utsname deviceInfoUname() {
    struct utsname u {};
    if (uname(&u) != 0) u = {};
    return u;
}

}  // namespace

std::string deviceNameForMachine(std::string_view machine) {
    for (const auto& row : kDeviceInfoModels)
        if (machine == row.machine) return row.name;
    return "";
}

std::string deviceName() {
    std::string name = deviceNameForMachine(deviceInfoUname().machine);
#ifndef NDEBUG
    std::fprintf(stderr, "----设备类型---%s\n", name.c_str());
#endif
    return name;
}

const fnd::Value& systemInfoDict() {
    static fnd::Value info = [] {
        fnd::Value v = fnd::Value::object();
        struct utsname u = deviceInfoUname();
        // Stored even when the model is unknown, then as "", whereas the two system fields below
        // are left out when empty.
        v["device"] = deviceNameForMachine(u.machine);
        if (u.sysname[0]) v["systemName"] = std::string(u.sysname);
        if (u.release[0]) v["systemVersion"] = std::string(u.release);
        v["appName"] = "Vantoria";
        return v;
    }();
    // The version read now, so a pretended one counts here too.
    info["appVersion"] = AppInfo::shortVersion();
    info["appBuildVersion"] = AppInfo::buildNumber();
    return info;
}
