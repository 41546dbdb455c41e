/*
 * Turns the outcome of a session start into navigation: push the gift page, dismiss the modal
 * sign-in, rebuild the root, or show the refusal as a toast. The answer tells the caller whether a
 * session exists, not whether a screen moved, so a null navigation controller still gives true.
 */
#include "account/SessionExit.h"

#include "account/KXSiRedPacketsViewController.h"
#include "kit/AppShell.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"

bool SessionExit::leave(const SessionStart::Outcome& outcome, const std::shared_ptr<ui::NavigationController>& nav) {
    switch (outcome.exit) {
        case SessionStart::Exit::GiftPage: {
            auto gift = KXSiRedPacketsViewController::create();
            gift->setNeedClearCache(outcome.needClearCache);
            gift->setCashCard(outcome.cashCard);
            if (nav) nav->pushViewController(gift, true);
            return true;
        }
        case SessionStart::Exit::DismissSignIn:
            // Without a presenting controller there is nothing to dismiss.
            if (nav && nav->presentingViewController()) nav->dismissViewController(true);
            return true;
        case SessionStart::Exit::RebuildRoot:
            AppShell::shared().loadContentView(true);
            AppShell::shared().showStarAnimation();
            return true;
        case SessionStart::Exit::Refused:
            ui::Hud::showToast(outcome.message);
            return false;
    }
    // Every enumerator returns above; this covers a value outside the enum.
    return false;
}
