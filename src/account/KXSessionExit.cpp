/*
 * Carries out the exit that a session start chose: push the gift page, dismiss the modal sign-in,
 * rebuild the root content, or show the refusal message. A refusal returns false and leaves the
 * sign-in on screen; the other three exits return true.
 */
#include "account/KXSessionExit.h"

#include "account/KXSiRedPacketsViewController.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "shell/KXAppDelegate.h"

bool KXSessionExit::leave(const KXSessionStart::Outcome& outcome,
                          const std::shared_ptr<ui::NavigationController>& nav) {
    switch (outcome.exit) {
        case KXSessionStart::Exit::GiftPage: {
            auto gift = KXSiRedPacketsViewController::create();
            // Both values go in before the push, because the gift page copies cashCard into its
            // label once, in viewDidLoad.
            gift->setNeedClearCache(outcome.needClearCache);
            gift->setCashCard(outcome.cashCard);
            if (nav) nav->pushViewController(gift, true);
            return true;
        }
        case KXSessionStart::Exit::DismissSignIn:
            if (nav && nav->presentingViewController()) nav->dismissViewController(true);
            return true;
        case KXSessionStart::Exit::RebuildRoot:
            if (auto app = KXAppDelegate::shared()) {
                app->loadContentView(true);
                app->showStarAnimation();
            }
            return true;
        case KXSessionStart::Exit::Refused:
            ui::Hud::showToast(outcome.message);
            return false;
    }
    return false;
}
