#pragma once
#include "kit/KXCustomNavItemViewController.h"
#include "platform/ui/View.h"

// The base of every flower screen: the flower bar theme and a white view.
class KXFolwerViewBaseController : public KXCustomNavItemViewController {
    FND_CREATE(KXFolwerViewBaseController)
public:
    static constexpr uint64_t kFlowerTheme = 3;
    KXFolwerViewBaseController() { navbarTheme = kFlowerTheme; }
    void viewDidLoad() override {
        KXCustomNavItemViewController::viewDidLoad();
        view()->setBackgroundColor(gfx::Color::white());
    }
};
