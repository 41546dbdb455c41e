/*
 * Holds the one shell in a function-local static that starts as a do-nothing AppShell and is never
 * null, so shared() can dereference it.
 */
#include "kit/AppShell.h"

namespace {
std::shared_ptr<AppShell>& appShellSlot() {
    static std::shared_ptr<AppShell> shell = std::make_shared<AppShell>();
    return shell;
}
}  // namespace

void AppShell::setShared(std::shared_ptr<AppShell> shell) {
    appShellSlot() = shell ? shell : std::make_shared<AppShell>();
    AppSeam::setShared(shell);
}

AppShell& AppShell::shared() { return *appShellSlot(); }
