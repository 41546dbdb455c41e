#pragma once
#include "kit/KXCustomNavItemViewController.h"

// Bar theme 1 and a back item that pops one level; most feature screens derive from it.
class KXMallViewBaseController : public KXCustomNavItemViewController {
    FND_CREATE(KXMallViewBaseController)
public:
    KXMallViewBaseController() { navbarTheme = 1; }
    explicit KXMallViewBaseController(NibInit n) : KXCustomNavItemViewController(n) { navbarTheme = 1; }

    std::shared_ptr<ui::BarButtonItem> backItemBar() override;
};
