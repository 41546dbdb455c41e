#pragma once
#include <memory>
#include <string>

#include "HttpKit/AfterSale/KXMallAfterSaleInfo.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "HttpKit/User/KXMslselectionInfo.h"
#include "kit/widgets/KXAdressPick.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

class KXMallApplyAfterSaleFooterViewDelegate {
public:
    virtual ~KXMallApplyAfterSaleFooterViewDelegate() = default;
    virtual void beginContentOffSet() {}
    // The field's text and tag (888 name, 889 mobile, 890 region, 891 street); the address record
    // only for the region.
    virtual void informationOfReceiver(const std::string& text, int tag, const std::shared_ptr<KXAddressInfo>& info) {}
};

// The application form's contact block: name, mobile, region (picked) and street.
class KXMallApplyAfterSaleFooterView : public ui::View, public ui::TextFieldDelegate, public KXAdressDelegate {
    FND_CREATE(KXMallApplyAfterSaleFooterView)
public:
    static constexpr int kNameTag = 888, kMobileTag = 889, kRegionTag = 890, kStreetTag = 891;
    explicit KXMallApplyAfterSaleFooterView(const gfx::Rect& frame = {});
    ~KXMallApplyAfterSaleFooterView() override;

    std::weak_ptr<KXMallApplyAfterSaleFooterViewDelegate> delegate;
    std::shared_ptr<KXMallAfterSaleInfo> saleInfo;
    std::shared_ptr<KXAddressInfo> addressInfo;
    bool isChange = false;
    std::shared_ptr<ui::TextField> addressPeppleField, addressMobilePhoneField, addressDetailField,
        addressDetailSecondField;
    std::shared_ptr<KXAdressPick> pickerView;
    std::shared_ptr<KXMslselectionInfo> proInfo, cityInfo, regionInfo;

    void awake();
    void setAddressInfo(const std::shared_ptr<KXAddressInfo>& info);
    void setSaleInfo(const std::shared_ptr<KXMallAfterSaleInfo>& record);
    // The red border the form sets for the server's contact codes; a region pick clears it.
    void markError(bool on);
    bool isMarked() const { return marked_; }

    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void selectComplete(KXAdressPick& sheet) override;

    // A street too long for its line even at the smallest size, shown whole over the field's place;
    // a touch on it brings the field back.
    std::shared_ptr<ui::Label> streetLab;

private:
    bool marked_ = false;
    std::shared_ptr<ui::View> streetLine_;
    double rowsHeight_ = 0;
    void showStreet();
    void editStreet();
};
