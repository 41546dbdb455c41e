#pragma once
#include <memory>

#include "HttpKit/Insurance/KXCIGetDeclarationRequest.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Label;
class ScrollView;
}  // namespace ui

// "投保声明": the insurer's declaration in a scrolling label sized to the text (at most 2,000 pt).
class KXCIQuoteDeclarationViewController : public KXMallViewBaseController {
    FND_CREATE(KXCIQuoteDeclarationViewController)
public:
    static constexpr double kMaxTextHeight = 2000;
    static constexpr double kMargin = 15;

    KXCIQuoteDeclarationViewController();
    ~KXCIQuoteDeclarationViewController() override;

    std::weak_ptr<ui::ScrollView> scrollView;
    std::weak_ptr<ui::Label> contentLabel;
    std::shared_ptr<KXCIGetDeclarationRequest> request;

    void loadView() override;
    void viewDidLoad() override;
    void showStatement(const std::string& statement);
};
