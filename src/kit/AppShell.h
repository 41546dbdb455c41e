#pragma once
#include <cstdint>
#include <memory>

#include "core/AppSeam.h"

class TabContainer;

// How screens reach the running app's composition (sign-in presentation, the root, the tabs)
// without including the shell: the shell registers its implementation at launch; until then, and in
// tests that register none, every call does nothing.
class AppShell : public AppSeam {
public:
    // Presents the sign-in screen modally.
    virtual void loadLoginView() {}
    // Rebuilds the tab root, then optionally plays the launch transition over it.
    virtual void loadContentView(bool animated) {}
    virtual void showStarAnimation() {}
    // Local sign-out.
    virtual void logoutFinished() {}
    // The tab container of the running app, when there is one.
    virtual std::shared_ptr<TabContainer> tabContainer() { return nullptr; }
    // The mine tab's red dot for new cart contents.
    virtual void updateViewWithShopcarCount(int64_t count) {}

    // Registers the shell (also as the core's seam); nullptr restores the do-nothing shell.
    static void setShared(std::shared_ptr<AppShell> shell);
    static AppShell& shared();
};
