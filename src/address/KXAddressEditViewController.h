#pragma once
#include <cstdint>
#include <memory>

#include "HttpKit/User/KXAddAdressRequest.h"
#include "HttpKit/User/KXAddressInfo.h"
#include "HttpKit/User/KXMslselectionInfo.h"
#include "HttpKit/User/KXUpdateAddressRequest.h"
#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXAdressPick.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}

// The address form: region (from the province / city / area sheet), receiver, street and phone;
// "添加" stores a new address (type 0), "保存" a changed one. It pops itself once the server stored it.
class KXAddressEditViewController : public KXMallViewBaseController,
                                    public KXAdressDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public ui::TextFieldDelegate {
    FND_CREATE(KXAddressEditViewController)
public:
    KXAddressEditViewController();
    ~KXAddressEditViewController() override;

    std::shared_ptr<KXAddressInfo> addressInfo = KXAddressInfo::create();
    int64_t type = 0;  // 0 adds, any other value edits
    std::shared_ptr<ui::TableView> tableview;
    std::shared_ptr<KXAdressPick> pickerView;
    std::shared_ptr<KXMslselectionInfo> provinceInfo, cityInfo, areaInfo;
    std::shared_ptr<KXAddAdressRequest> addRequest;
    std::shared_ptr<KXUpdateAddressRequest> updateRequest;
    std::shared_ptr<ui::Button> commitBtn;
    bool isSaving = false;

    void loadView() override;
    void viewDidLoad() override;
    void commit();

    int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 50; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void selectComplete(KXAdressPick& sheet) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
};
