#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "member/WebLinkLoader.h"

// "公司介绍": a web page whose address the server gives (web-link type 2).
class KXIntroductionViewController : public KXMallViewBaseController {
    FND_CREATE(KXIntroductionViewController)
public:
    std::shared_ptr<WebLinkLoader> loader;  // the request, the web view and the empty view

    void loadView() override;
    void viewDidLoad() override;
};
