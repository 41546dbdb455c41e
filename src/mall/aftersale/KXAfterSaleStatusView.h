#pragma once
#include <memory>
#include <string>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LinkLabel.h"
#include "platform/ui/View.h"

namespace ui {
class ActionSheet;
}

// The blue header of a case: where it stands, in words, and for a rejected case a link that
// offers the customer-service hotline.
class KXAfterSaleStatusView : public ui::View {
    FND_CREATE(KXAfterSaleStatusView)
public:
    explicit KXAfterSaleStatusView(const gfx::Rect& frame = {});

    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::string statusDesc;
    std::shared_ptr<ui::LinkLabel> info;
    std::shared_ptr<ui::Label> caption;

    // Chooses the text by the case's status; the same record again changes nothing.
    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    // Opens the sheet offering the hotline.
    void didClickPhone();
    void HTMLLabelDidSelectLinkWithURL(const std::string& url);
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index);

    // The hotline in three groups ("400-888-0000") and the address that dials it.
    static std::string hotlineText();
    static std::string hotlineURL();

    void layoutSubviews() override;
    // Grows the header past its given height when the status text needs more lines, so the text
    // is never cut.
    void fitHeight();

private:
    double textWidth() const;
    std::shared_ptr<ui::ImageView> icon_;
    double minHeight_ = 0;
};
