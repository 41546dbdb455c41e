#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "member/WebLinkLoader.h"

// "版权声明": a web page whose address the server gives (web-link type 3).
class KXCopyrightNoticeViewController : public KXMallViewBaseController {
    FND_CREATE(KXCopyrightNoticeViewController)
public:
    std::shared_ptr<WebLinkLoader> loader;  // the request, the web view and the empty view

    void loadView() override;
    void viewDidLoad() override;
};
