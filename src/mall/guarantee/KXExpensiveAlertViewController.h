#pragma once
#include <memory>
#include <optional>
#include <string>

#include "HttpKit/Product/KXExpensiveExplainRequest.h"
#include "kit/KXMallViewBaseController.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
}  // namespace ui

// "贵就赔": the price guarantee's explanation picture, scrolling above a bar at the screen's foot
// that holds the cancel and the apply button, so both are in sight however tall the picture.
class KXExpensiveAlertViewController : public KXMallViewBaseController {
    FND_CREATE(KXExpensiveAlertViewController)
public:
    KXExpensiveAlertViewController();
    ~KXExpensiveAlertViewController() override;

    std::optional<std::string> orderCode, productCode, productSKUCode;
    std::shared_ptr<ui::ImageView> bannerView;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::View> buttonBar;
    std::shared_ptr<ui::Button> submitBtn, cancelBtn;
    std::shared_ptr<KXExpensiveExplainRequest> expensiveRequest;

    void loadView() override;
    void viewDidLoad() override;
    void updateWithExplainResponse(const std::shared_ptr<KXExpensiveExplainResponse>& reply,
                                   const std::optional<fnd::Error>& error);
    void cancelAction();
    void submitAction();
    // Either alert's button leads back.
    void alertViewClickedButtonAtIndex(int index);

private:
    void placeButtons();
    void showAlert(const std::string& message);
};
