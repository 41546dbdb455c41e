/*
 * Declares a controller that is data source, delegate and listener for its own views, so table,
 * text field, suggestions and keyboard all report to this one object. Its two string lists are the
 * model behind the table: section 0 shows hotKeys in a single cell, section 1 shows historyKeys a
 * row each. The views are made in loadView and wired up in viewDidLoad, so the members holding
 * them are null before that.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/KXMallViewBaseController.h"
#include "kit/widgets/KXKeyboardHandler.h"
#include "mall/search/KXSearchSuggestController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class KXMallSearchField;
class KXSearchSuggestRequest;
class KXSearchHotKeyRequest;
class KXSearchHotCell;

// The mall's search screen: hot words, the member's history and live suggestions; every way of
// choosing a keyword records it and opens the results.
class KXMallSearchViewController : public KXMallViewBaseController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public KXSearchSuggestDelegate,
                                   public KXKeyboardHandlerDelegate {
    FND_CREATE(KXMallSearchViewController)
public:
    std::shared_ptr<KXMallSearchField> searchField;
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<KXSearchSuggestController> suggestController;
    // The latest suggestion request, kept so that a newer text or an emptied field can cancel it.
    std::shared_ptr<KXSearchSuggestRequest> suggestRequest;
    std::shared_ptr<KXSearchHotKeyRequest> hotRequest;
    std::shared_ptr<KXKeyboardHandler> handler;
    std::vector<std::string> hotKeys;
    // A copy of the store's records; it is assigned again after each search or clearing, and the
    // table must then be reloaded.
    std::vector<std::string> historyKeys;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getHotKeys();
    void textFieldValueChanged(ui::TextField& field);
    bool textFieldShouldReturn(ui::TextField& field) override;
    void getSuggestWithString(const std::string& text);
    void suggestControllerDidSelectItem(const std::shared_ptr<KXSearchSuggestItem>& item) override;
    void searchWithKey(const std::string& key);
    void clearHistoryAction(ui::Button& button);
    void cancelAction(ui::Button& button);
    void keyboardChangeFrame(const gfx::Rect& keyboard) override;
    void keyboardHide() override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void willSwipToBack() override;

    int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // The 15 points match the height of the strip built in viewForHeaderInSection; section 0 has
    // no header.
    double heightForHeaderInSection(ui::TableView&, int section) override { return section == 1 ? 15 : 0; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

private:
    // Null until the table first asks for the cell or the height of section 0, then reused for the
    // life of the screen.
    std::shared_ptr<KXSearchHotCell> hotCell_;
    bool suggestBusy_ = false;
};
