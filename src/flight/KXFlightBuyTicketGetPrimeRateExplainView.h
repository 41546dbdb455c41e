#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class WebView;
}

// The fare explanation over the whole screen: the operators' HTML on a dark layer, closed only by
// its close button.
class KXFlightBuyTicketGetPrimeRateExplainView : public ui::View {
public:
    static std::shared_ptr<KXFlightBuyTicketGetPrimeRateExplainView> initWithHTMLstring(const std::string& html);
    KXFlightBuyTicketGetPrimeRateExplainView();

    std::shared_ptr<ui::View> contentView;
    std::shared_ptr<ui::WebView> webV;

    void closeBtnDidClicked();
};
