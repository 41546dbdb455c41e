#pragma once
#include <memory>

#include "HttpKit/Product/KXIndemnityinfo.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class ScrollView;
}

// "申赔详情" of a claim: the uploaded pictures, the goods link and the explanation as submitted.
class KXIndemnityDetailViewController : public KXMallViewBaseController {
    FND_CREATE(KXIndemnityDetailViewController)
public:
    std::shared_ptr<KXIndemnityinfo> indemnityInfo;
    std::shared_ptr<ui::ScrollView> scrollView;

    void viewDidLoad() override;
    void initvView();
};
