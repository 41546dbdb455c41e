/*
 * Keeps one map from interface-file name to the maker that builds its views, and derives such a
 * name from a C++ type.
 */
#include "kit/CCNibLoadView.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

namespace {
std::map<std::string, InterfaceFile::Maker>& files() {
    static std::map<std::string, InterfaceFile::Maker> f;
    return f;
}
}  // namespace

void InterfaceFile::define(const std::string& name, Maker maker) { files()[name] = std::move(maker); }

std::vector<std::shared_ptr<ui::View>> InterfaceFile::load(const std::string& name) {
    auto it = files().find(name);
    if (it == files().end() || !it->second) return {};
    return it->second();
}

// A type demangled as "shop::CartCell" gives "CartCell", the text after the last "::"; if
// demangling fails, the raw type name is used.
std::string InterfaceFile::nameOf(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}
