#pragma once
#include <memory>

#include "kit/KXCustomTitleViewController.h"
#include "member/WebLinkLoader.h"

// "帮助": presented modally in a navigation controller of its own; "关闭" dismisses it.
class KXHelpViewController : public KXCustomTitleViewController {
    FND_CREATE(KXHelpViewController)
public:
    std::shared_ptr<WebLinkLoader> loader;  // the request, the web view and the empty view

    void loadView() override;
    void viewDidLoad() override;
    void close();
};
