/*
 * Declares the card's controller, which is data source and delegate of its own table, delegate of
 * the text fields and phone rows, and listener to the kind picker. These roles meet in cardsInfo:
 * the table reads its rows from it and the field callbacks write to it.
 */
#pragma once
#include <memory>

#include "kit/KXMallViewBaseController.h"
#include "member/KXBusinessCardInfo.h"
#include "member/KXMineCardMobileCell.h"
#include "member/KXMobileTypeSelectViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// "我的名片": the member's business card as a form (edit mode) or as a QR code of its vCard text
// (display mode), switched by the bar at the bottom.
class KXMineCardViewController : public KXMallViewBaseController,
                                 public KXMineCardMobileCellDelegate,
                                 public KXMobileTypeSelectViewControllerDelegate,
                                 public ui::TextFieldDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    FND_CREATE(KXMineCardViewController)
public:
    // True once editing was asked for, until a save succeeds. The form also shows while this is
    // false if the card has no cache.
    bool eidt = false;
    // Set in viewDidLoad; the row methods use it without a null check.
    std::shared_ptr<KXBusinessCardInfo> cardsInfo;
    // Exists while the form is up and is reset when the code takes its place.
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::ImageView> QRImageView;
    std::shared_ptr<ui::Label> desLabel;
    // The bottom bar, rebuilt at a change of mode.
    std::shared_ptr<ui::View> toolView;

    void loadView() override;
    void viewDidLoad() override;

    void loadContentView();
    void creatQRView();
    void editMineInfo();

    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath&) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    bool textFieldShouldBeginEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;

    void didSelectSetTelNumberType(const std::shared_ptr<KXTelNumberInfo>& telNumber) override;
    void didSelectMobileType() override;

private:
    int phoneCount() const;
    int addRows() const;
    // Takes the add row's own path, since its row number gives both the new phone's kind and the
    // place to insert it.
    void addPhone(const ui::IndexPath& ip);
    // Takes a phone's row, 1 for the first; a row outside the phones is ignored.
    void removePhone(const ui::IndexPath& ip);
    std::shared_ptr<ui::View> makeBar(const std::string& leftTitle, bool editMode);
};
