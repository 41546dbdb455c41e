/*
 * Runs the search screen from two string lists, hot words fetched by request and past keywords
 * from a shared store, shown as the two sections of one table. Typed text asks for suggestions,
 * which appear in a view laid over that table. The return key, a hot word, a suggestion and a
 * history row all end in searchWithKey, which records the keyword and pushes the results. Row
 * counts and indexes come straight from the lists, so each change to them is followed by a reload.
 * The navigation bar is hidden here and given back on leaving.
 */
#include "mall/home/KXMallSearchViewController.h"

#include "HttpKit/Mall/KXSearchHotKeyRequest.h"
#include "HttpKit/Mall/KXSearchSuggestRequest.h"
#include "core/Constants.h"
#include "kit/KitImages.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXBaseLineCell.h"
#include "mall/search/KXClearHistoryCell.h"
#include "mall/search/KXMallSearchField.h"
#include "mall/search/KXMallSearchResultController.h"
#include "mall/search/KXSearchHistoryStore.h"
#include "mall/search/KXSearchHotCell.h"
#include "mall/search/SearchText.h"
#include "mall/seckill/MallPictures.h"
#include "platform/gfx/Image.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {
// The field and the button start at y 27 and are 30 high, so they end at 57 and leave 7 points
// below them; the table starts at 64.
constexpr double kSearchBarHeight = 64;
}

void KXMallSearchViewController::loadView() {
    KXMallViewBaseController::loadView();
    auto v = view();
    double w = v->bounds().width();
    auto bar = std::make_shared<ui::View>(gfx::Rect{0, 0, w, kSearchBarHeight});
    bar->setBackgroundColor(gfx::Color::rgb255(250, 250, 250));
    bar->autoresizingMask = ui::Autoresizing::FlexibleWidth;
    // Leaves room for the cancel button: at a width of 320 the field spans 10 to 260 and the
    // button 262 to 314.
    searchField = KXMallSearchField::create(gfx::Rect{10, 27, w - 70, 30});
    searchField->setBackgroundColor(gfx::Color::rgb255(235, 235, 235));
    searchField->font = gfx::Font::system(14);
    searchField->placeholder = "搜索全部商品";
    searchField->returnKeyType = ui::ReturnKeyType::Search;
    searchField->testId = "search.field";
    bar->addSubview(searchField);
    auto cancel = ui::Button::createWithType(ui::ButtonType::Custom);
    cancel->setFrame({w - 58, 27, 52, 30});
    cancel->titleLabel()->setFont(gfx::Font::system(15));
    cancel->setTitleForState("取消", ui::ControlStateBit::Normal);
    cancel->setTitleColorForState(gfx::Color::whiteLevel(0.3), ui::ControlStateBit::Normal);
    cancel->addTarget(self<KXMallSearchViewController>(), &KXMallSearchViewController::cancelAction,
                      ui::ControlEvent::TouchUpInside);
    bar->addSubview(cancel);
    tableView = std::make_shared<ui::TableView>(
        gfx::Rect{0, kSearchBarHeight, w, v->bounds().height() - kSearchBarHeight}, ui::TableViewStyle::Plain);
    tableView->autoresizingMask = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;
    v->addSubview(tableView);
    // Added after the table, so the bar lies above it.
    v->addSubview(bar);
}

void KXMallSearchViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    pageName = "PageKXMallSearchViewController";
    auto me = self<KXMallSearchViewController>();
    view()->setBackgroundColor(gfx::Color::rgb255(250, 250, 250));
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, false);
    searchField->delegate = std::static_pointer_cast<ui::TextFieldDelegate>(me);
    searchField->addTarget(me, &KXMallSearchViewController::textFieldValueChanged, ui::ControlEvent::EditingChanged);
    tableView->setTableFooterView(std::make_shared<ui::View>());
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));

    suggestController = KXSearchSuggestController::create();
    // Takes the table's frame so that the suggestions cover the hot words and the history exactly.
    // The view stays hidden until a good reply comes.
    suggestController->view()->setFrame(tableView->frame());
    view()->addSubview(suggestController->view());
    suggestController->setDelegate(std::static_pointer_cast<KXSearchSuggestDelegate>(me));
    suggestController->view()->setHidden(true);

    historyKeys = KXSearchHistoryStore::sharedStore()->getHistoryRecords();
    // Shows the history at once; the hot words join it with a second reload when their reply
    // arrives.
    tableView->reloadData();
    getHotKeys();
    // Made after suggestController, because the keyboard callbacks resize that controller's view.
    handler =
        KXKeyboardHandler::createWithDelegateView(std::static_pointer_cast<KXKeyboardHandlerDelegate>(me), view());
    handler->tapToDismiss = false;
}

void KXMallSearchViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
    // Paired with stopListen in viewWillDisappear, so the keyboard of a screen pushed on top does
    // not resize the suggestions here.
    handler->startListen();
    searchField->becomeFirstResponder();
}

void KXMallSearchViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    handler->stopListen();
    // Leaving by the drag-back or the cancel button: the screens below keep their bar.
    auto nav = navigationController();
    if (nav) {
        bool stays = false;
        // Still on the stack means another screen, such as the results, was pushed over this one,
        // and the bar is left alone. Once this controller has been taken off the stack, the bar is
        // shown again.
        for (auto& vc : nav->viewControllers()) stays = stays || vc.get() == this;
        if (!stays) nav->setNavigationBarHidden(false, animated);
    }
}

void KXMallSearchViewController::getHotKeys() {
    hotRequest = KXSearchHotKeyRequest::create();
    sendBusy(
        hotRequest, self(), [](bool) {},
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto reply = r.as<KXSearchHotKeyResponse>();
            // A failed reply or a status other than 200 keeps the hot words already there. A good
            // reply without a list empties them.
            if (!reply || reply->status != 200) return;
            hotKeys = reply->hotKeys.value_or(std::vector<std::string>{});
            tableView->reloadData();
        });
}

void KXMallSearchViewController::textFieldValueChanged(ui::TextField& field) {
    // Blanks are trimmed before the test, so a field holding nothing but spaces counts as empty
    // and asks for no suggestions.
    std::string text = mallsearch::trimBlanks(field.text());
    if (text.empty()) {
        // A reply still on its way would show the list again.
        if (suggestRequest) suggestRequest->cancel();
        suggestController->view()->setHidden(true);
        return;
    }
    getSuggestWithString(text);
}

bool KXMallSearchViewController::textFieldShouldReturn(ui::TextField& field) {
    std::string text = mallsearch::trimBlanks(field.text());
    // Blank text starts no search and leaves no history record.
    if (!text.empty()) searchWithKey(text);
    return true;
}

void KXMallSearchViewController::getSuggestWithString(const std::string& text) {
    // Only the newest text's reply may fill the list: an older one arriving later is dropped.
    if (suggestRequest) suggestRequest->cancel();
    suggestRequest = KXSearchSuggestRequest::create();
    suggestRequest->setKey(text);
    suggestRequest->businessType = kBusinessTypeMall;
    // Runs on each change of the text, so the loading indicator is turned off in the options. A
    // failed reply hides the list instead of leaving suggestions that belong to an earlier text.
    sendBusy(
        suggestRequest, self(), [this](bool b) { suggestBusy_ = b; },
        [this](const RequestResult& r, const std::optional<fnd::Error>&) {
            auto reply = r.as<KXSearchSuggestResponse>();
            if (reply && reply->status == 200) {
                suggestController->setSuggests(reply->result);
                suggestController->view()->setHidden(false);
            } else {
                suggestController->view()->setHidden(true);
            }
        },
        BusyOptions{.showLoading = false});
}

void KXMallSearchViewController::suggestControllerDidSelectItem(const std::shared_ptr<KXSearchSuggestItem>& item) {
    // An item without display text has nothing to search for and is ignored.
    if (item && item->display) searchWithKey(*item->display);
}

// The common end of all ways to search. The key is handed to the results before they are pushed,
// and the history is stored and reloaded here, so it is already up to date when the user comes
// back.
void KXMallSearchViewController::searchWithKey(const std::string& key) {
    auto result = KXMallSearchResultController::create();
    result->setSearchKey(key);
    historyKeys = KXSearchHistoryStore::sharedStore()->addSearchRecord(key);
    tableView->reloadData();
    if (auto nav = navigationController()) nav->pushViewController(result, true);
}

void KXMallSearchViewController::clearHistoryAction(ui::Button&) {
    KXSearchHistoryStore::sharedStore()->clearSearchRecords();
    // Read back from the store rather than just emptied, so the table shows what the store really
    // holds.
    historyKeys = KXSearchHistoryStore::sharedStore()->getHistoryRecords();
    tableView->reloadData();
}

void KXMallSearchViewController::cancelAction(ui::Button&) {
    auto nav = navigationController();
    if (!nav) return;
    nav->setNavigationBarHidden(false, true);
    nav->popViewController(true);
}

void KXMallSearchViewController::willSwipToBack() {
    if (auto nav = navigationController()) nav->setNavigationBarHidden(false, false);
}

// Shortens the suggestions by the keyboard's height so that their last rows are not hidden behind
// it. With a table 504 high and a keyboard of 216, 288 points remain. The height is taken from the
// table, which keeps its size, so repeated keyboard changes do not add up.
void KXMallSearchViewController::keyboardChangeFrame(const gfx::Rect& keyboard) {
    auto t = tableView->frame();
    suggestController->view()->setFrame({0, t.y(), view()->bounds().width(), t.height() - keyboard.height()});
}

void KXMallSearchViewController::keyboardHide() {
    auto t = tableView->frame();
    suggestController->view()->setFrame({0, t.y(), view()->bounds().width(), t.height()});
}

// Scrolling closes the keyboard, which gives the rows their full height back.
void KXMallSearchViewController::scrollViewDidScroll(ui::ScrollView&) { view()->endEditing(true); }

int KXMallSearchViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 1;
    // Three keywords give five rows: the heading, the keywords and the clear button. Without
    // history the heading stands alone, with no button. The row tests in cellForRowAtIndexPath and
    // didSelectRowAtIndexPath depend on this layout.
    return historyKeys.empty() ? 1 : static_cast<int>(historyKeys.size()) + 2;
}

std::shared_ptr<ui::TableViewCell> KXMallSearchViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    double w = view()->bounds().width();
    if (ip.section == 0) {
        // One cell is kept in a member instead of the reuse queue, because heightForRowAtIndexPath
        // needs the same cell to measure the words.
        if (!hotCell_) {
            hotCell_ = std::make_shared<KXSearchHotCell>(ui::TableViewCellStyle::Default, "hot");
            hotCell_->setFrame({0, 0, w, 0});
            // The controller owns the cell and the cell owns the callback; a strong pointer here
            // would close a cycle and keep the screen alive.
            std::weak_ptr<KXMallSearchViewController> weak = weakSelf<KXMallSearchViewController>();
            hotCell_->setHotCellCallback([weak](const std::string& word) {
                if (auto me = weak.lock()) me->searchWithKey(word);
            });
        }
        hotCell_->setHotItems(hotKeys);
        return hotCell_;
    }
    const int n = static_cast<int>(historyKeys.size());
    if (ip.row == 0) {
        auto cell = table.dequeueReusableCell("title");
        if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "title");
        cell->textLabel()->setFont(gfx::Font::system(14));
        cell->textLabel()->setTextColor(gfx::Color::black());
        cell->textLabel()->setText("历史搜索");
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        return cell;
    }
    // The row after the last keyword: with three keywords they take rows 1 to 3 and the button row
    // 4.
    if (ip.row == n + 1) {
        auto cell = std::dynamic_pointer_cast<KXClearHistoryCell>(table.dequeueReusableCell("clearHistory"));
        if (!cell) {
            cell = std::make_shared<KXClearHistoryCell>(ui::TableViewCellStyle::Default, "clearHistory");
            cell->clearBtn->setBackgroundImageForState(kitImage("search_hot_bg").resizable({5, 5, 5, 5}),
                                                       ui::ControlStateBit::Normal);
            // Hooked up only when the cell is made; doing it on each reuse would register the
            // target again.
            cell->clearBtn->addTarget(self<KXMallSearchViewController>(),
                                      &KXMallSearchViewController::clearHistoryAction, ui::ControlEvent::TouchUpInside);
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("history"));
    if (!cell) {
        cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "history");
        cell->setSeparatorLeftInset(15);
        cell->selectionStyle = ui::TableViewCellSelectionStyle::Gray;
    }
    cell->textLabel()->setFont(gfx::Font::system(13));
    cell->textLabel()->setTextColor(gfx::Color::whiteLevel(0.73));
    // Row 0 is the heading, so row 1 shows historyKeys[0].
    cell->textLabel()->setText(historyKeys[static_cast<size_t>(ip.row - 1)]);
    return cell;
}

double KXMallSearchViewController::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (ip.section == 0) {
        // The height can be asked for before the cell exists, so it is built here first. The words
        // are set again before measuring, so the height fits the current list.
        if (!hotCell_) cellForRowAtIndexPath(table, ip);
        hotCell_->setHotItems(hotKeys);
        return hotCell_->cellHeight();
    }
    return 45;
}

std::shared_ptr<ui::View> KXMallSearchViewController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section != 1) return nullptr;
    auto header = ui::ImageView::create(gfx::Rect{0, 0, view()->bounds().width(), 15});
    header->setImage(mallPicture("ticket_bg_gray_g5").stretchable(2, 4));
    return header;
}

void KXMallSearchViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.section != 1) return;
    const int n = static_cast<int>(historyKeys.size());
    // Leaves out the heading at row 0 and the clear row at n + 1, neither of which has a keyword
    // behind it.
    if (ip.row >= 1 && ip.row <= n) searchWithKey(historyKeys[static_cast<size_t>(ip.row - 1)]);
}
