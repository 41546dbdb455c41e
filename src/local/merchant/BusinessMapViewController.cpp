/*
 * Shows merchants as map pins over a short list, with the vector annotations behind both.
 * getLocalBusinessList builds the map on its first run with a network and asks for the member's
 * position; the answer leads to sendRequest, and the reply passes through updateBusinessListData
 * to the list and the map. generation_ drops replies to outdated searches, locateGeneration_
 * outdated position answers. Leaving the page cancels the search, and a position still awaited
 * then makes the next appearance search afresh. The layout switches between a normal map and a
 * full one that pushes the list down.
 */
#include "local/merchant/BusinessMapViewController.h"

#include <algorithm>

#include "HttpKit/Local/LocalHosts.h"
#include "HttpKit/Local/LocalReply.h"
#include "account/KXLoginV2ViewController.h"
#include "core/Constants.h"
#include "core/KXLocationManager.h"
#include "kit/KXNavigationController.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "kit/loading/ViewCommonPages.h"
#include "local/common/AdaptiveFont.h"
#include "local/common/CodeButton.h"
#include "local/merchant/BusinessDetailViewController.h"
#include "local/merchant/BusinessRootCtrl.h"
#include "local/merchant/BusinesslistCell.h"
#include "local/merchant/LocalCityManager.h"
#include "local/order/QRCodeEncoderViewController.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Hud.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshFooter.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

namespace {
constexpr const char* kMapCellId = "BusinesslistCell";
constexpr int kMapListRows = 4;

double screenW() { return MainScreen::bounds().width(); }
double screenH() { return MainScreen::bounds().height(); }
std::string pullImageName(bool up) {
    // Only a width of exactly 320 takes the "_5s" images: there the up image is "pullmap_up_5s",
    // at 375 it is "pullmap_up".
    const bool narrow = screenW() == 320;
    return up ? (narrow ? "pullmap_up_5s" : "pullmap_up") : (narrow ? "pullmap_5s" : "pullmap");
}
}  // namespace

// The map keeps the ratio 309 to 375 to the width: 309 high at 375 wide, 263.68 at 320. The list,
// the pull handle and the code button are all placed from this value.
double BusinessMapViewController::normalMapHeight() { return screenW() * 309 / 375; }
double BusinessMapViewController::tabbarHeight() { return adaptiveFontSize({48, 56.25, 62.1}); }
double BusinessMapViewController::fullMapHeight() { return screenH() - tabbarHeight(); }

BusinessMapViewController::~BusinessMapViewController() {
    if (mapMerchantRequest) mapMerchantRequest->cancel();
    if (baseTableView) {
        baseTableView->setDelegate({});
        baseTableView->setDataSource({});
    }
}

void BusinessMapViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    const double w = screenW(), h = screenH(), hn = normalMapHeight(), t = tabbarHeight();
    view()->setBackgroundColor(gfx::Color::white());
    baseTableView = ui::TableView::create(gfx::Rect{0, hn, w, h - t - hn}, ui::TableViewStyle::Plain);
    baseTableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    // The list does not scroll; swiping it leads to tableViewHandleSwipeFrom instead.
    baseTableView->setScrollEnabled(false);
    baseTableView->setDataSource(weakSelf<BusinessMapViewController>());
    baseTableView->setDelegate(weakSelf<BusinessMapViewController>());
    baseTableView->testId = "localmap.list";
    view()->addSubview(baseTableView);
    auto weak = weakSelf<BusinessMapViewController>();
    // Each recognizer gets one direction. On the list both do the same, so the direction is not
    // passed on, unlike on the pull handle.
    for (int direction : {ui::SwipeDirection::Up, ui::SwipeDirection::Down}) {
        auto swipe = ui::SwipeGestureRecognizer::create();
        swipe->direction = direction;
        swipe->addAction([weak](ui::GestureRecognizer& g) {
            if (g.state() != ui::GestureState::Ended) return;
            if (auto me = weak.lock()) me->tableViewHandleSwipeFrom();
        });
        baseTableView->addGestureRecognizer(swipe);
    }
    pageNumber = 1;
    loadMoreFooter = ui::RefreshFooter::attachTo(baseTableView, [weak] {
        auto me = weak.lock();
        if (!me) return;
        // Marks the coming reply as one to append. The page number is not touched here, because
        // updateBusinessListData moved it on when the previous page arrived.
        me->isNext = true;
        me->sendRequest();
    });
    // Hidden until a full page shows that there may be more to fetch.
    loadMoreFooter->setHidden(true);
    getLocalBusinessList();
    // Comes after the map so that the code button lies on top. When the map is built later, by a
    // retry, getLocalBusinessList brings the button to the front itself.
    createMyQRCode();
}

void BusinessMapViewController::showBlankPage(int type, bool hasData, const std::optional<fnd::Error>& error,
                                              std::function<void()> retry) {
    configBlankPageHasDataHasErrorReloadButtonBlock(*baseTableView, type, hasData, error, [retry](ui::View&) {
        if (retry) retry();
    });
}

void BusinessMapViewController::getLocalBusinessList() {
    auto weak = weakSelf<BusinessMapViewController>();
    // Without a network nothing is built or asked for, and the blank page's button calls this
    // method again. mapView, the map buttons and the pull handle can therefore still be null after
    // viewDidLoad, which is why other methods test them.
    if (net::Reachability::shared().status() == net::Reachability::Status::NotReachable) {
        showBlankPage(EaseBlankPageType::NoNetwork, false, fnd::Error{"网络异常", 0}, [weak] {
            if (auto me = weak.lock()) me->getLocalBusinessList();
        });
        return;
    }
    const double w = screenW(), hn = normalMapHeight();
    // Built once; later searches reuse the map and only ask for the position again.
    if (!mapView) {
        mapView =
            BMapView::initWithDelegate(std::static_pointer_cast<BMapViewDelegate>(self<BusinessMapViewController>()));
        mapView->setFrame({0, 0, w, hn});
        // The order of insertion gives the layers from back to front: list, map, map buttons, pull
        // bar, pull handle, and the code button above them.
        view()->insertSubviewAbove(mapView, baseTableView.get());
        btnBackgroudView = ui::View::create(gfx::Rect{w - 50, hn - 140, 30, 100});
        btnBackgroudView->setBackgroundColor(gfx::Color::clear());
        // Each name is at once the image, part of the test id and the key the tap handler
        // compares, so renaming an image means changing the comparisons below too.
        const std::pair<const char*, double> buttons[] = {{"mapreposition", 0}, {"narrow", 40}, {"enlarge", 70}};
        for (const auto& [image, y] : buttons) {
            auto b = ui::Button::createWithType(ui::ButtonType::Custom);
            b->setFrame({0, y, 30, 30});
            b->setImageForState(gfx::imageNamed(image), ui::ControlStateBit::Normal);
            b->testId = std::string("localmap.") + image;
            const std::string name = image;
            b->addAction(ui::ControlEvent::TouchUpInside, [weak, name](ui::Control&) {
                auto me = weak.lock();
                if (!me) return;
                if (name == "mapreposition") me->locationMe();
                if (name == "narrow") me->reduceMapView();
                if (name == "enlarge") me->largenMapView();
            });
            btnBackgroudView->addSubview(b);
        }
        view()->insertSubviewAbove(btnBackgroudView, mapView.get());
        pullView = ui::View::create(gfx::Rect{0, hn - 10, w, 10});
        pullView->setBackgroundColor(gfx::Color::white());
        view()->addSubview(pullView);
        pullBtn = ui::Button::createWithType(ui::ButtonType::Custom);
        pullBtn->setFrame({0, hn - 47, w, 47});
        pullBtn->setImageForState(gfx::imageNamed(pullImageName(false)), ui::ControlStateBit::Normal);
        pullBtn->setImageForState(gfx::imageNamed(pullImageName(false)), ui::ControlStateBit::Highlighted);
        pullBtn->testId = "localmap.pull";
        for (int direction : {ui::SwipeDirection::Up, ui::SwipeDirection::Down}) {
            auto swipe = ui::SwipeGestureRecognizer::create();
            swipe->direction = direction;
            swipe->addAction([weak, direction](ui::GestureRecognizer& g) {
                if (g.state() != ui::GestureState::Ended) return;
                if (auto me = weak.lock()) me->handleSwipeFrom(direction);
            });
            pullBtn->addGestureRecognizer(swipe);
        }
        view()->addSubview(pullBtn);
        if (codeImageView) view()->bringSubviewToFront(codeImageView.get());
    }
    // A new search starts at page 1 and replaces what the map shows.
    isNext = false;
    pageNumber = 1;
    KXLoadHubView::show();
    // The two numbers part the search from the position. Leaving the page raises only generation_:
    // with gen at 4 it becomes 5, so the answer still passes the locateGen test, its city and
    // coordinates are stored, and it stops at the comparison with gen before any search is sent.
    const uint64_t gen = ++generation_;
    const uint64_t locateGen = ++locateGeneration_;
    locating_ = true;
    KXLocationManager::sharedManager()->getCacheAddressInfo(
        [weak, gen, locateGen](int state, std::shared_ptr<KXLocateResultInfo> info) {
            // Done before the checks, so that an outdated answer, or one that comes after the page
            // has gone, still takes the indicator away.
            KXLoadHubView::dismiss();
            auto me = weak.lock();
            if (!me || locateGen != me->locateGeneration_) return;
            // The answer is kept even when the tab was left meanwhile: the locate button and the
            // next appearance go by it.
            me->locating_ = false;
            me->locateAnswered_ = true;
            // Either of the two states counts only together with info; a null info is treated as
            // no position.
            const bool located =
                (state == KXLocationManager::kLocated || state == KXLocationManager::kGeoCodeAnswered) && info;
            me->isLocation = located;
            if (located) {
                me->localCity = info->city;
                me->coor = {info->lat, info->lon};
                // mapView is set by now, since getLocalBusinessList builds it before it asks for
                // the position.
                me->mapView->coor = me->coor;
            } else {
                // No made-up point stands for the member: the map shows no member pin.
                me->coor = {};
            }
            if (gen != me->generation_) return;
            if (located) {
                me->mapView->setUserPosition();
                me->sendRequest();
                return;
            }
            if (auto city = LocalCityManager::sharedManager().city(); city && !city->empty()) {
                // The city the member chose in the list stands in for the unknown position.
                me->localCity = *city;
                ui::Hud::showToast("定位失败，为您显示" + *city + "的商家");
                me->sendRequest();
                return;
            }
            // Neither a position nor a chosen city is known, so there is nothing to search by. The
            // list is emptied before the reload below, which leaves no rows of an earlier search
            // under the blank page.
            me->annotations.clear();
            me->showBlankPage(EaseBlankPageType::NoMerchant, false, fnd::Error{"定位失败", 0}, [weak] {
                auto again = weak.lock();
                if (!again) return;
                again->isAgaine = true;
                again->getLocalBusinessList();
            });
            me->baseTableView->reloadData();
            // A first failure shows just the blank page from here; the alert is added once its
            // retry button has set isAgaine.
            if (me->isAgaine) me->showLocationAlert();
        });
}

// The number is raised before the cancel, so a callback run by the cancel already counts as
// outdated. locateGeneration_ stays as it is, which lets a position still being looked up be
// stored when it arrives.
void BusinessMapViewController::cancelRequest() {
    ++generation_;
    if (mapMerchantRequest) mapMerchantRequest->cancel();
    mapMerchantRequest.reset();
}

// Sends for page pageNumber of localCity, so both have to be set before. A request still running
// is replaced. isNext is not looked at here; it decides in updateBusinessListData whether the
// reply replaces the list or extends it.
void BusinessMapViewController::sendRequest() {
    if (mapMerchantRequest) mapMerchantRequest->cancel();
    mapMerchantRequest = MapMerchantRequest::create();
    local::prepareEnvelope(*mapMerchantRequest, MapMerchantRequest::url());
    // Without a position the chosen city's merchants come without distances.
    if (isLocation) {
        mapMerchantRequest->Longitude = coor.longitude;
        mapMerchantRequest->Latitude = coor.latitude;
    }
    mapMerchantRequest->PageIndex = pageNumber;
    mapMerchantRequest->PageSize = kPageSize;
    mapMerchantRequest->City = localCity;
    const uint64_t gen = ++generation_;
    auto weak = weakSelf<BusinessMapViewController>();
    sendBusy(mapMerchantRequest, self(), nullptr,
             [weak, gen](const RequestResult& r, const std::optional<fnd::Error>& error) {
                 auto me = weak.lock();
                 if (!me || gen != me->generation_) return;
                 // Stays without a value on failure; a good reply can still bring a list with no
                 // entries. Both count as zero merchants further on, and the error passed along
                 // with them tells the blank page more.
                 std::optional<std::vector<std::shared_ptr<BusinessListInfo>>> list;
                 std::optional<fnd::Error> failure = error;
                 if (!r.response) {
                     ui::Hud::showToast("无法连接服务器");
                     // A missing response never goes on without an error: one is made here if none
                     // came.
                     if (!failure) failure = fnd::Error{"无法连接服务器", 0};
                 } else if (!local::envelopeSucceeded(r.response->jsonDic)) {
                     ui::Hud::showToast(local::envelopeMessage(r.response->jsonDic).value_or("获取商家信息失败"));
                 } else {
                     list = BusinessListInfo::listFrom(local::arrayAt(r.response->jsonDic, "data"));
                 }
                 me->updateBusinessListData(list, failure);
             });
    // Stops the footer for an end that is reported here and not through the reply callback;
    // otherwise it could stay in its refreshing state.
    whenEndedSilently(mapMerchantRequest, self(), [weak](SilentEnd, int64_t) {
        if (auto me = weak.lock(); me && me->loadMoreFooter) me->loadMoreFooter->endRefreshing();
    });
}

void BusinessMapViewController::updateBusinessListData(
    const std::optional<std::vector<std::shared_ptr<BusinessListInfo>>>& list, const std::optional<fnd::Error>& error) {
    if (loadMoreFooter) loadMoreFooter->endRefreshing();
    // A fresh search empties the list before the new entries go in; a further page keeps what is
    // there. With a full first page pageNumber goes from 1 to 2 and the footer appears; a shorter
    // second page is appended, makes it 3 and hides the footer.
    if (!isNext) annotations.clear();
    const size_t count = list ? list->size() : 0;
    if (list) annotations.insert(annotations.end(), list->begin(), list->end());
    // Only a page that brought merchants moves the list on.
    if (count > 0) ++pageNumber;
    if (loadMoreFooter) loadMoreFooter->setHidden(count < static_cast<size_t>(kPageSize));
    // Only a fresh search may set the blank page. An empty further page must not cover the
    // merchants already listed.
    if (!isNext) {
        auto weak = weakSelf<BusinessMapViewController>();
        showBlankPage(EaseBlankPageType::NoData, count > 0, error, [weak] {
            // Asks for the same page again, since a reply without merchants leaves pageNumber
            // alone.
            if (auto me = weak.lock()) me->sendRequest();
        });
    }
    baseTableView->reloadData();
    if (!annotations.empty()) loadMapView();
}

void BusinessMapViewController::loadMapView() {
    auto weak = weakSelf<BusinessMapViewController>();
    // The state is read when the delay ends, not now. By then the page may be gone or annotations
    // may have been emptied, as locationMe does, so both are checked inside the block.
    fnd::Queue::main().after(0.3, [weak] {
        auto me = weak.lock();
        if (!me || !me->mapView) return;
        me->mapView->beginLoad();
        // Without the member's position the map looks at the merchants found.
        if (!me->isLocation && !me->annotations.empty())
            me->mapView->setMapRegionWithCoordinate(
                {me->annotations.front()->Latitude, me->annotations.front()->Longitude});
    });
    // The count is given to the tip when it is made, so a new result gets a new tip and the old
    // one is taken out first.
    if (tipView) tipView->removeFromSuperview();
    // 132.5 is half the width of 265, which centres the tip: on a width of 375 it runs from 55 to
    // 320.
    tipView = BusinessTipView::initWithFrame({screenW() * 0.5 - 132.5, 64, 265, 35},
                                             static_cast<int64_t>(annotations.size()));
    tipView->testId = "localmap.tip";
    view()->addSubview(tipView);
    // The tip was just added on top of everything, so the code button has to be raised again.
    if (codeImageView) view()->bringSubviewToFront(codeImageView.get());
    tipView->show();
}

// Puts the views back where viewDidLoad and getLocalBusinessList first placed them, by the same
// formulas; a change to one of these places is needed in the others as well. The map views may be
// missing, but the table must exist.
void BusinessMapViewController::applyNormalLayout(bool pullImage) {
    const double w = screenW(), h = screenH(), hn = normalMapHeight(), t = tabbarHeight();
    isFull = false;
    if (mapView) mapView->setFrame({0, 0, w, hn});
    if (btnBackgroudView) btnBackgroudView->setFrame({w - 50, hn - 140, 30, 100});
    if (pullView) pullView->setFrame({0, hn - 10, w, 10});
    if (pullBtn) {
        pullBtn->setFrame({0, hn - 47, w, 47});
        if (pullImage) {
            pullBtn->setImageForState(gfx::imageNamed("pullmap"), ui::ControlStateBit::Normal);
            pullBtn->setImageForState(gfx::imageNamed("pullmap"), ui::ControlStateBit::Highlighted);
        }
    }
    baseTableView->setFrame({0, hn, w, h - t - hn});
}

void BusinessMapViewController::applyFullLayout() {
    const double w = screenW(), h = screenH(), hf = fullMapHeight(), t = tabbarHeight();
    isFull = true;
    // The list keeps its normal height and only moves down to where the tab bar begins. On a
    // screen of 375 by 667 with a bar of 56.25 its top goes from 309 to 610.75.
    baseTableView->setFrame({0, hf, w, h - t - normalMapHeight()});
    if (mapView) mapView->setFrame({0, 0, w, hf});
    if (btnBackgroudView) btnBackgroudView->setFrame({w - 50, hf - adaptiveFontSize({175, 185, 195}), 30, 100});
    if (pullView) pullView->setFrame({0, hf - 9, w, 10});
    if (pullBtn) {
        pullBtn->setFrame({0, hf - 46, w, 47});
        pullBtn->setImageForState(gfx::imageNamed(pullImageName(true)), ui::ControlStateBit::Normal);
        pullBtn->setImageForState(gfx::imageNamed(pullImageName(true)), ui::ControlStateBit::Highlighted);
    }
}

void BusinessMapViewController::clickMapVieWToLargenView() {
    if (isFull) return;
    ui::View::animate(0.5, [this] { applyFullLayout(); });
}

// On the normal map a swipe up opens the full list and a swipe down enlarges the map; on the full
// map a swipe up restores the normal layout. Without a position the normal map answers with the
// alert, while a full map can still be brought back.
void BusinessMapViewController::handleSwipeFrom(int direction) {
    if (!isLocation && !isFull) {
        showLocationAlert();
        return;
    }
    if (direction == ui::SwipeDirection::Up) {
        if (!isFull)
            pullButtonClick();
        else
            applyNormalLayout(true);
    } else {
        applyFullLayout();
    }
}

void BusinessMapViewController::tableViewHandleSwipeFrom() {
    if (isLocation)
        pullButtonClick();
    else
        showLocationAlert();
}

void BusinessMapViewController::pullButtonClick() {
    auto list = BusinessRootCtrl::create();
    auto nav = KXNavigationController::createWithRootViewController(list);
    // window() is null while the view is in no window, and then this controller presents the list
    // itself.
    auto window = view()->window();
    auto root = window ? window->rootViewController() : nullptr;
    if (root)
        root->presentViewController(nav, true);
    else
        presentViewController(nav, true);
}

// Starts over from the member's position: tip, pins and merchants go first, then a new search
// runs. Without a known position there is nothing to return to, so the alert is shown and the
// present result stays.
void BusinessMapViewController::locationMe() {
    if (!isLocation) {
        showLocationAlert();
        return;
    }
    if (tipView) tipView->dismiss();
    pageNumber = 1;
    annotations.clear();
    if (mapView) {
        mapView->removeAnnotationView();
        mapView->isOther = false;
        mapView->setUserPosition();
    }
    // Cancelled after the list is emptied and before the new search, so that a reply still under
    // way cannot refill annotations with the old result.
    cancelRequest();
    getLocalBusinessList();
}

void BusinessMapViewController::reduceMapView() {
    if (mapView) mapView->reduceMap();
}

void BusinessMapViewController::largenMapView() {
    if (mapView) mapView->largenMap();
}

void BusinessMapViewController::createMyQRCode() {
    const double side = adaptiveFontSize({40, 50, 60});
    // On the taller screens that place lies over the distance of the list's fourth row: the button
    // then rests just above that row's bottom line, as it does on the small screen.
    const double fourthRowLine =
        normalMapHeight() + 3 * BusinesslistCell::mapRowHeight() + BusinesslistCell::mapBottomLineTextTop();
    // The smaller y, that is the higher place, wins. With a height of 667 and the middle values
    // the first candidate is 667 - 185 + 64 = 546; the button moves above it only if the fourth
    // row's line less the button's side gives a smaller number.
    const double y = std::min(screenH() - adaptiveFontSize({170, 185, 205}) + 64, fourthRowLine - side);
    auto weak = weakSelf<BusinessMapViewController>();
    codeImageView = local::payCodeButton(gfx::Rect{screenW() - adaptiveFontSize({50, 60, 75}), y, side, side},
                                         "localmap.code", [weak] {
                                             if (auto me = weak.lock()) me->myCode();
                                         });
    view()->addSubview(codeImageView);
}

void BusinessMapViewController::myCode() {
    // Read from the defaults at each tap, so a login made a moment ago counts without waiting for
    // the page to appear again.
    if (!fnd::UserDefaults::standard().boolean(kIsLogin)) {
        loginEvent();
        return;
    }
    if (auto nav = navigationController()) nav->pushViewController(QRCodeEncoderViewController::create(), true);
}

void BusinessMapViewController::loginEvent() {
    auto nav = KXNavigationController::createWithRootViewController(KXLoginV2ViewController::create());
    presentViewController(nav, true);
}

void BusinessMapViewController::showLocationAlert() {
    locationAlert =
        ui::AlertView::createWith("定位服务未开启", "请在系统设置中开启定位服务（设置>隐私>定位服务>锦葵坊）",
                                  weakSelf<BusinessMapViewController>(), std::nullopt, {"设置", "取消"});
    locationAlert->show();
}

// Index 0 is "设置", the first title in showLocationAlert, which passes no cancel title. Reordering
// the titles there would change which button opens the settings.
void BusinessMapViewController::alertViewClickedButtonAtIndex(ui::AlertView&, int index) {
    if (index == 0) ui::Application::shared().openURL("prefs:root=LOCATION_SERVICES");
}

void BusinessMapViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    if (isNormalLeakViewController) {
        // Cleared before the switch to index 2, so the next appearance takes the normal way. The
        // rest of the set-up is skipped this time.
        isNormalLeakViewController = false;
        if (auto b = baseViewController.lock()) b->setCurrentSelectIndex(2);
        return;
    }
    auto nav = navigationController();
    if (auto kx = std::dynamic_pointer_cast<KXNavigationController>(nav)) kx->setEnableSwip(false);
    if (nav) nav->setNavigationBarHidden(true, false);
    if (auto b = baseViewController.lock()) b->setTabbarShow(true);
    if (pageNumber == 0) pageNumber = 1;
    // No map means no search has yet got past the network check, so there is nothing to restore;
    // the blank page's button starts one.
    if (!mapView) return;
    if (reloadOnAppear_) {
        // Left while locating: the search that answer was for runs now.
        reloadOnAppear_ = false;
        getLocalBusinessList();
        return;
    }
    mapView->mapView->viewWillAppear();
    mapView->isOther = false;
    // The member's pin only where the member was found.
    if (isLocation) mapView->setUserPosition();
    applyNormalLayout(false);
    mapView->beginLoad();
    // Brings back a tip that has hidden itself, but only while there are merchants to report.
    if (tipView && tipView->isHidden && !annotations.empty()) tipView->show();
    // Before the first answer isLocation is false simply because nothing is known yet;
    // locateAnswered_ keeps the alert away until then.
    if (!isLocation && locateAnswered_) showLocationAlert();
}

void BusinessMapViewController::viewWillDisappear(bool animated) {
    KXMallViewBaseController::viewWillDisappear(animated);
    if (auto kx = std::dynamic_pointer_cast<KXNavigationController>(navigationController())) kx->setEnableSwip(true);
    if (mapView) {
        mapView->removeAnnotationView();
        mapView->mapView->viewWillDisappear();
    }
    if (auto b = baseViewController.lock()) b->setTabbarShow(false);
    // cancelRequest makes the awaited position too old to start a search, so the page notes here
    // that the next appearance has to run it.
    if (locating_) reloadOnAppear_ = true;
    cancelRequest();
}

// ---- map ----

int BusinessMapViewController::numbersWithCalloutViewForMapView() { return static_cast<int>(annotations.size()); }

// As in the other map callbacks, index is the position in annotations. One out of range gives a
// default coordinate instead of reading past the end.
ui::MapCoordinate BusinessMapViewController::coordinateForMapViewWithIndex(int index) {
    if (index < 0 || index >= static_cast<int>(annotations.size())) return {};
    return {annotations[index]->Latitude, annotations[index]->Longitude};
}

std::shared_ptr<ui::View> BusinessMapViewController::mapViewCalloutContentViewWithIndex(int index) {
    // The kUserTag index stands for no merchant, so it gets no callout content, like an index out
    // of range.
    if (index == BasicMapAnnotation::kUserTag || index < 0 || index >= static_cast<int>(annotations.size()))
        return nullptr;
    auto cell = MapItemCell::create(gfx::Rect{0, 0, screenW() - 70, adaptiveFontSize({73, 70, 70})});
    cell->title->setText(annotations[index]->MerchantsName.value_or(""));
    cell->subTitle->setText(annotations[index]->AddressDetail.value_or(""));
    return cell;
}

gfx::Image BusinessMapViewController::baseMKAnnotationViewImageWithIndex(int) {
    return gfx::imageNamed("positionred36x70");
}

void BusinessMapViewController::calloutViewDidSelectedWithIndex(int index) {
    // The range test covers a callout tapped after annotations has become shorter.
    if (index >= 0 && index < static_cast<int>(annotations.size())) openDetail(annotations[index]);
}

void BusinessMapViewController::openDetail(const std::shared_ptr<BusinessListInfo>& shop) {
    auto detail = BusinessDetailViewController::create();
    // Has to come before the push, because the detail page sends its request when its view loads.
    // That page keeps only a weak reference to shop but copies its id, so a new search here may
    // drop the entry.
    detail->setBusinessInfo(shop);
    auto nav = navigationController();
    if (!nav) return;
    // viewWillAppear hides the navigation bar for the map, so it is shown again before the detail
    // page comes in.
    nav->setNavigationBarHidden(false, false);
    nav->pushViewController(detail, true);
}

// ---- list ----

int BusinessMapViewController::numberOfRowsInSection(ui::TableView&, int) {
    // The list stops at four rows while the map gets the full count: 20 merchants give 4 rows and
    // 20 pins.
    return static_cast<int>(std::min<size_t>(annotations.size(), kMapListRows));
}

std::shared_ptr<ui::TableViewCell> BusinessMapViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<BusinesslistCell>(table.dequeueReusableCell(kMapCellId));
    if (!cell) cell = BusinesslistCell::create(ui::TableViewCellStyle::Default, kMapCellId);
    // The table may still ask for a row of the previous result, since annotations is emptied in
    // places before a reload; such a cell is returned unbound.
    if (ip.row < static_cast<int>(annotations.size())) cell->setWithShopToMapView(annotations[ip.row]);
    return cell;
}

double BusinessMapViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // createMyQRCode works out the fourth row's place from BusinesslistCell::mapRowHeight(), so
    // that value and this height have to agree.
    return adaptiveFontSize({64.5, 75.5, 83.5});
}

void BusinessMapViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    if (auto c = dynamic_cast<BusinesslistCell*>(&cell)) c->displayBottomLineIsLast(true, true);
}

void BusinessMapViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    if (ip.row < static_cast<int>(annotations.size())) openDetail(annotations[ip.row]);
}
