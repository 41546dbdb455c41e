/*
 * Declares an address form with a fixed table: section 0 holds the area and street rows, and
 * section 1 one taller row for the receiver. The form is table data source, text field delegate
 * and area sheet delegate at once, so taps, typing and choices all end in its own members. It
 * passes the finished address on through a one-method delegate.
 */
#pragma once
#include <memory>
#include <string>

#include "HttpKit/Flower/KXFlowerCityInfo.h"
#include "flower/KXFlowerAddressPick.h"
#include "flower/KXFolwerViewBaseController.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXInputCell;
namespace ui {
class Button;
class Label;
}  // namespace ui

// Receives the address once the form has checked it; the call comes just before the form leaves
// the screen.
class KXFolwerSetAdressDelegate {
public:
    virtual ~KXFolwerSetAdressDelegate() = default;
    virtual void didSelectAdressInfo(const std::shared_ptr<KXFlowerAddressInfo>& info) = 0;
};

// "填写收货地址": the delivery area from the flower service's tree, the street, and the receiver's
// name and mobile number, typed or picked from the address book.
class KXFlowerSetAddressViewController : public KXFolwerViewBaseController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public ui::TextFieldDelegate,
                                         public KXFlowerAddressDelegate {
    FND_CREATE(KXFlowerSetAddressViewController)
public:
    KXFlowerSetAddressViewController();
    ~KXFlowerSetAddressViewController() override;

    // Weak, so the form does not keep its opener alive; someone else has to own the delegate, or
    // the address is passed to no one.
    std::weak_ptr<KXFolwerSetAdressDelegate> delegate;
    std::shared_ptr<KXFlowerAddressInfo> address;  // kept, not shown
    // Stored copies of the two receiver fields. They lag behind the text on screen while a field
    // is being edited.
    std::string contact, phone;
    // Null until the sheet reports a choice, and then replaced as a set.
    std::shared_ptr<KXFlowerCityInfo> province, city, area;
    std::shared_ptr<ui::TableView> tableView;
    // This and the views below are null until viewDidLoad, so methods that use them, such as
    // didPickPerson, must not be called earlier.
    std::shared_ptr<KXFlowerAddressPick> picker;
    std::shared_ptr<KXInputCell> areaCell, streetCell;
    std::shared_ptr<ui::TableViewCell> receiverCell;
    std::shared_ptr<ui::TextField> nameField, phoneField;

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void displayAllContacts();
    void didPickPerson(const sdk::AddressBookPerson& person);
    void didNameInputComplete();
    void setAdress();

    // KXFlowerAddressDelegate
    void selectComplete(KXFlowerAddressPick& sheet) override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 2 : 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        // The receiver's row is 88 points because it stacks two 44-point lines, name over number,
        // in one cell.
        return ip.section == 0 ? 44 : 88;
    }
    double heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    void buildCells();
    void showAlert(const std::string& message);
};
