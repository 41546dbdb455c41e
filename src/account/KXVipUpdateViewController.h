/*
 * Gives the upgrade prompt a title, a type value and a delegate for its two choices.
 */
#pragma once
#include <cstdint>
#include <memory>

#include "shell/KXPlaceholderScreen.h"

class KXVipUpdateViewController;

// Both callbacks have empty bodies, so an implementer overrides just those it needs.
class KXVipUpdateViewControllerDelegate {
public:
    virtual ~KXVipUpdateViewControllerDelegate() = default;
    virtual void didSelectContinue(KXVipUpdateViewController&) {}
    virtual void didSelectUpgrad() {}
};

// The VIP upgrade prompt; only the member centre opens it.
class KXVipUpdateViewController : public KXPlaceholderScreen {
    FND_CREATE(KXVipUpdateViewController)
public:
    KXVipUpdateViewController() : KXPlaceholderScreen("升级会员") {}
    int64_t curType = 0;
    // Weak, so the prompt does not keep its delegate alive; lock it and test before calling.
    std::weak_ptr<KXVipUpdateViewControllerDelegate> delegate;
};
