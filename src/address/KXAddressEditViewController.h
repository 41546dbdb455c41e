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
    // The row being typed in (-1: none); the receiver and street rows not typed in show a long
    // value wrapped.
    int editingRow = -1;

    void loadView() override;
    void viewDidLoad() override;
    void commit();
    // Scrolls the row a refusal names into view.
    void showRefusedRow(const std::string& refusal);
    // 50 points, or what a long receiver or street takes wrapped.
    double heightForRow(int row) const;
    // The field of a row showing its value wrapped, back for typing.
    void beginEditingRow(int row);

private:
    std::string rowText(int row) const;
    bool rowWraps(int row) const;

public:
    int numberOfRowsInSection(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override { return heightForRow(ip.row); }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;

    void selectComplete(KXAdressPick& sheet) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
};
