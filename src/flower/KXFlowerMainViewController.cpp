/*
 * Shows the children of one flower type as tiles and lets a menu switch between types. loadView
 * builds the table, viewDidLoad adds the menu button and sends the request, and the reply passes
 * through updateViewWithData into typesList. The rows come from currentType, the entry of
 * typesList at the menu's index, so a choice in the menu needs no more than a table reload. The
 * menu and the empty-state view are made on first use; code that must not create them tests the
 * members instead of calling the accessors.
 */
#include "flower/KXFlowerMainViewController.h"

#include "flower/KXFlowerMainTableViewCell.h"
#include "flower/KXFlowerSubListViewController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXNullView.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

KXFlowerMainViewController::KXFlowerMainViewController() { pageName = "PageKXFlowerMainViewController"; }

KXFlowerMainViewController::~KXFlowerMainViewController() {
    // A request still running has no screen left to update.
    if (typeRequest) typeRequest->cancel();
    // The menu isn't added to this controller's view here, so it is taken down separately.
    if (menuView_) menuView_->removeFromSuperview();
}

void KXFlowerMainViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(std::nullopt);
    // The tile cell draws squares with sides of half the row's width, so the height has to be the
    // same half: 160 points on a 320-point screen.
    tableView->rowHeight = screen.width() / 2;
    tableView->setDataSource(weakSelf<KXFlowerMainViewController>());
    tableView->setDelegate(weakSelf<KXFlowerMainViewController>());
    tableView->testId = "flower.types";
    v->addSubview(tableView);
}

void KXFlowerMainViewController::viewDidLoad() {
    KXFolwerViewBaseController::viewDidLoad();
    setTitle("鲜花全球购");
    auto button = ui::Button::createWithType(ui::ButtonType::Custom);
    button->setFrame({0, 0, 48, 30});
    button->setImageForState(gfx::imageNamed("menuIcon_normal"), ui::ControlStateBit::Normal);
    button->setImageForState(gfx::imageNamed("menuIcon_press"), ui::ControlStateBit::Highlighted);
    button->testId = "flower.menuButton";
    // The controller owns the button through menuItem, so the handler holds the controller weakly;
    // a strong pointer here would make a cycle.
    button->addTarget(
        weakSelf<KXFlowerMainViewController>(),
        [weak = weakSelf<KXFlowerMainViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->showMenu();
        },
        ui::ControlEvent::TouchUpInside);
    menuItem = ui::BarButtonItem::createWithCustomView(button);
    navigationItem()->setRightBarButtonItem(menuItem);
    getFlowerTypeListWithCategoryId("1");
}

void KXFlowerMainViewController::viewWillDisappear(bool animated) {
    KXFolwerViewBaseController::viewWillDisappear(animated);
    // Tests the member rather than calling menuView(), so that leaving the screen doesn't build a
    // menu just to hide it.
    if (menuView_) menuView_->setMenuViewShow(false, false);
}

const std::shared_ptr<KXNullView>& KXFlowerMainViewController::nullView() {
    if (!nullView_) {
        nullView_ = KXNullView::create(view()->bounds());
        nullView_->setNeedTouch(true);
        nullView_->setHidden(true);
        nullView_->testId = "flower.empty";
        // A touch on the empty state asks for the categories again.
        nullView_->addTarget(
            weakSelf<KXFlowerMainViewController>(),
            [weak = weakSelf<KXFlowerMainViewController>()](ui::Control&) {
                auto self = weak.lock();
                // isLoading is true while a request runs, so repeated touches don't cancel and
                // restart it.
                if (!self || self->isLoading) return;
                self->getFlowerTypeListWithCategoryId("1");
            },
            ui::ControlEvent::TouchUpInside);
        view()->addSubview(nullView_);
    }
    return nullView_;
}

const std::shared_ptr<KXMenuView>& KXFlowerMainViewController::menuView() {
    if (!menuView_) {
        // Sized to the whole screen and not to this view, which loadView makes 64 points shorter.
        menuView_ = KXMenuView::createWithFrame(MainScreen::bounds());
        menuView_->delegate = weakSelf<KXFlowerMainViewController>();
    }
    return menuView_;
}

void KXFlowerMainViewController::getFlowerTypeListWithCategoryId(const std::string& categoryId) {
    // Cancelling the earlier request keeps its reply from overwriting the list of the newer one.
    if (typeRequest) typeRequest->cancel();
    typeRequest = KXFlowerTypeListRequest::create();
    typeRequest->level = "4";
    typeRequest->categoryId = categoryId;
    sendBusy(
        typeRequest, self(), [this](bool busy) { isLoading = busy; },
        [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
            auto reply = result.as<KXFlowerTypeListResponse>();
            // Stays nullopt when the reply or its flowerInfo is missing, which updateViewWithData
            // treats differently from a list that is empty.
            std::optional<std::vector<std::shared_ptr<KXFlowerTypeInfo>>> list;
            if (reply && reply->flowerInfo) list = reply->flowerInfo->children;
            updateViewWithData(list, error);
        });
}

void KXFlowerMainViewController::updateViewWithData(
    const std::optional<std::vector<std::shared_ptr<KXFlowerTypeInfo>>>& data, const std::optional<fnd::Error>& error) {
    if (data) {
        tableView->setHidden(false);
        if (nullView_) nullView_->setHidden(true);
        typesList = *data;
        // The menu gets the new list before the table reloads, because the rows are read through
        // the menu's current index. A menu that doesn't exist yet is filled by showMenu.
        if (menuView_) menuView_->setDataSource(typesList);
        tableView->reloadData();
        return;
    }
    // A failed refresh leaves the types already shown in place; the empty state appears just when
    // there is nothing to keep.
    if (!typesList.empty()) return;
    tableView->setHidden(true);
    nullView()->setHidden(false);
    // The error's domain is shown to the user as it is; the fixed text serves a reply that had no
    // list and no error.
    nullView()->setDescInfo(error ? error->domain : std::string("暂无鲜花信息"));
}

void KXFlowerMainViewController::showMenu() {
    // Filled at each opening, because the menu may be created by this very call, long after
    // typesList was loaded.
    menuView()->setDataSource(typesList);
    menuView()->setMenuViewShow(true, true);
}

// The item passed in isn't used: the reload reads the menu's index again through currentType, so
// the menu must have updated that index before it calls this.
void KXFlowerMainViewController::didSelectedMenuItem(const std::shared_ptr<KXFlowerTypeInfo>&) {
    tableView->reloadData();
}

// Takes index 0 while no menu exists, so the first type shows at the start. The range check covers
// an empty list and an index kept from a longer one: index 5 with 3 types gives null, and the
// table then has no rows.
std::shared_ptr<KXFlowerTypeInfo> KXFlowerMainViewController::currentType() const {
    int index = menuView_ ? menuView_->currentIndex() : 0;
    if (index < 0 || index >= static_cast<int>(typesList.size())) return nullptr;
    return typesList[static_cast<size_t>(index)];
}

int KXFlowerMainViewController::numberOfRowsInSection(ui::TableView&, int) {
    auto type = currentType();
    return type ? static_cast<int>(type->children.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> KXFlowerMainViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXFlowerMainTableViewCell>(
        table.dequeueReusableCell(KXFlowerMainTableViewCell::kReuseIdentifier));
    if (!cell) cell = KXFlowerMainTableViewCell::create();
    cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
    // Rows 0, 2 and 4 pass false, rows 1 and 3 pass true, which makes the picture change sides
    // from row to row. It is set on each use, since a recycled tile may come from a row of the
    // other kind.
    cell->setEvenIndex(ip.row % 2 == 1);
    auto type = currentType();
    if (type && ip.row >= 0 && ip.row < static_cast<int>(type->children.size()))
        cell->setItem(type->children[static_cast<size_t>(ip.row)]);
    return cell;
}

void KXFlowerMainViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    auto type = currentType();
    // The row is checked against the type current now, not the one the tile was drawn from.
    if (!type || ip.row < 0 || ip.row >= static_cast<int>(type->children.size())) return;
    const auto& child = type->children[static_cast<size_t>(ip.row)];
    auto list = KXFlowerSubListViewController::create();
    list->categoryID = child->categoryId;
    list->categoryName = child->categoryName;
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}
