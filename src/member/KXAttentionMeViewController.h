#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "member/WebLinkLoader.h"

// "关注我们": a web page whose address the server gives (web-link type 4).
class KXAttentionMeViewController : public KXMallViewBaseController {
    FND_CREATE(KXAttentionMeViewController)
public:
    std::shared_ptr<WebLinkLoader> loader;  // the request, the web view and the empty view

    void loadView() override;
    void viewDidLoad() override;
};
