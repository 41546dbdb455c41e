/*
 * Declares the stored list of invoice titles and the two pages that work on it. The owner of the
 * list page sets selectedTitle and invoiceTitlesCallback, and the page fills invoiceTitles from
 * load. To add or edit, it pushes the editor with titleAction, and for an edit also invoiceTitle,
 * set beforehand. The editor reports back through invoiceAddCallback after the store has changed.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KXCustomNavItemViewController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

// The member's frequent invoice titles, kept on the device under "kInvoiceTitles", newest first.
namespace invoicetitles {
// Returns the titles in stored order; nothing is sorted here, and newest first comes from the
// editor inserting at the front.
std::vector<std::string> load();
void store(const std::vector<std::string>& titles);
}  // namespace invoicetitles

// Lists the frequent titles to pick one, add one or edit one.
class KXInvoiceTitlesViewController : public KXCustomNavItemViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    FND_CREATE(KXInvoiceTitlesViewController)
public:
    KXInvoiceTitlesViewController();
    int32_t titlesAction = 0;  // 0 pick
    std::optional<std::string> selectedTitle;
    // Called with the picked title just before the page pops; it may be left unset.
    std::function<void(const std::string&)> invoiceTitlesCallback;
    std::vector<std::string> invoiceTitles;
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    void loadInvoiceTitles();
    // Takes a position in invoiceTitles, not a table row, and ignores one past the end.
    void editEvent(size_t index);

    // The extra row is the one for adding, so an empty list still shows one row.
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(invoiceTitles.size()) + 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // 44, or more for a title that needs more lines.
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeaderInSection(ui::TableView&, int) override { return 0; }
    double heightForFooterInSection(ui::TableView&, int) override { return 10; }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
};

// Adds a title (titleAction 0) or edits or deletes one (1).
class KXInvoiceTitleAddViewController : public KXCustomNavItemViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::TextFieldDelegate {
    FND_CREATE(KXInvoiceTitleAddViewController)
public:
    KXInvoiceTitleAddViewController();
    int32_t titleAction = 0;
    // The title as stored before the edit; left unset when adding, so nothing is removed on save.
    std::optional<std::string> invoiceTitle;
    // The saved title, or nothing after a delete.
    std::function<void(const std::optional<std::string>&)> invoiceAddCallback;
    // The text being worked on, kept apart from invoiceTitle so that the original can still be
    // found.
    std::string aInvoiceTitle;
    std::shared_ptr<ui::TextField> nameField;
    std::shared_ptr<ui::TableView> tableView;

    void viewDidLoad() override;
    void addNewInvoiceTitle();
    void deleteInvoiceTitle();

    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
};
