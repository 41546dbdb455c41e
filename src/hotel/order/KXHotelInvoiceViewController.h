#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "HttpKit/Hotel/KXHotelInvoiceModel.h"
#include "address/DeliverAdreeDelegate.h"
#include "hotel/KXHotelViewBaseController.h"
#include "kit/loading/KXBaseLineCell.h"
#include "kit/widgets/KXPickerToolView.h"
#include "platform/ui/TableView.h"

namespace ui {
class Label;
class Switch;
class TextField;
}  // namespace ui

// The switch row of the invoice screen.
class KXHotelInvoiceNeedCell : public KXBaseLineCell {
public:
    explicit KXHotelInvoiceNeedCell(std::string reuseIdentifier);
    std::shared_ptr<ui::Switch> needSwitch;
    void layoutSubviews() override;
};

// A name and its value (or a grey placeholder); a long value wraps and the row grows with it.
class KXHotelInvoiceCell : public KXBaseLineCell {
public:
    explicit KXHotelInvoiceCell(std::string reuseIdentifier);
    std::shared_ptr<ui::Label> nameLab, descLab;
    void layoutSubviews() override;
    // The row's height for a value in a table of that width: 44 unless the value needs more lines.
    static double heightFor(const std::string& value, double tableWidth);
};

// A name and a text field.
class KXHotelInvoiceTextCell : public KXBaseLineCell {
public:
    explicit KXHotelInvoiceTextCell(std::string reuseIdentifier);
    std::shared_ptr<ui::Label> nameLab;
    std::shared_ptr<ui::TextField> field;
};

// The invoice of a booking: whether one is wanted, its title, detail, recipient address and delivery
// method. "完成" checks it and hands it back; leaving by back hands back nothing and changes nothing.
class KXHotelInvoiceViewController : public KXHotelViewBaseController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate,
                                     public KXPickerToolViewDelegate,
                                     public DeliverAdreeDelegate {
    FND_CREATE(KXHotelInvoiceViewController)
public:
    KXHotelInvoiceViewController();
    ~KXHotelInvoiceViewController() override;

    bool needInvoice = false;
    // The booking's invoice as given; the screen edits a copy of it.
    std::shared_ptr<KXHotelInvoiceModel> invoiceModel;
    std::function<void(const std::shared_ptr<KXHotelInvoiceModel>&)> invoiceCallback;
    std::vector<std::shared_ptr<KXHotelInvoiceMethod>> invoiceMethods;
    std::shared_ptr<KXHotelInvoiceMethodRequest> methodRequest;
    std::shared_ptr<KXPickerToolView> descPicker, methodPicker;
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void invoiceInfoComplete();
    void getInvoiceMethods();
    void updateWithMethodResponse(const std::shared_ptr<KXHotelInvoiceMethodResponse>& reply,
                                  const std::optional<fnd::Error>& error);
    void selectComplete(KXPickerToolView& sheet) override;
    void getAdress(const std::shared_ptr<KXAddressInfo>& info) override;
    void setNeedInvoice(bool on);

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int section) override;
    double heightForFooterInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    struct Row {
        const char* name;
        std::optional<std::string> value;
        const char* placeholder;
        std::string shown() const { return value && !value->empty() ? *value : placeholder; }
    };
    Row rowAt(int row) const;
};
