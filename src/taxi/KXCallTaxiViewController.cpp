/*
 * Runs a taxi booking form from locating the user to opening the process screen. On load an order
 * check goes out; its answer starts locating, and a found place pre-fills the start field and
 * fetches the city's car rules. Picking an address or a car leads to refreshAllSeletedStatus,
 * which sets canCallTaxi and with it the call button, the fee row and the estimate. Five tables
 * share this object as data source and delegate. Reply handlers hold the screen weakly, and each
 * request object is cancelled before it is sent again.
 */
#include "taxi/KXCallTaxiViewController.h"

#include <algorithm>

#include "core/Constants.h"
#include "core/KXLocationManager.h"
#include "kit/AppShell.h"
#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "kit/TabContainer.h"
#include "kit/loading/KXBaseLineCell.h"
#include "platform/foundation/Queue.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"
#include "taxi/KXTaxiAlertView.h"
#include "taxi/KXTaxiDestinationCell.h"
#include "taxi/KXTaxiEstimatedFeeViewController.h"
#include "taxi/KXTaxiOrderListViewController.h"
#include "taxi/KXTaxiProcessViewController.h"

namespace {
constexpr uint64_t kMineTab = 3;
// Limits the rows shown, not the entries stored; the saved lists may grow longer than this.
constexpr size_t kHistoryRows = 10;
constexpr const char* kSpecialCarRule = "201";
// The panel stands clear of the car-kind labels above it.
constexpr double kPanelTop = 30, kPanelHeight = 455, kSubPanelSlide = 40;

// A missing key or a value that is not an array gives an empty list, and entries that are not
// objects are dropped, so the callers see only dictionaries.
std::vector<fnd::Value> storedHistory(const char* key) {
    std::vector<fnd::Value> list;
    if (auto stored = fnd::UserDefaults::standard().object(key); stored && stored->is_array())
        for (const auto& entry : *stored)
            if (entry.is_object()) list.push_back(entry);
    return list;
}
}  // namespace

KXCallTaxiViewController::KXCallTaxiViewController() { pageName = "PageKXCallTaxiViewController"; }

KXCallTaxiViewController::KXCallTaxiViewController(const std::string& nib) : KXCallTaxiViewController() {
    nibName = nib;
}

// Stops work whose answer nobody would use. The requests are created on first use, so some may
// still be null here.
KXCallTaxiViewController::~KXCallTaxiViewController() {
    for (const auto& request :
         std::initializer_list<std::shared_ptr<RWBaseRequest>>{checkRequest, ruleRequest, suggestRequest, feeRequest})
        if (request) request->cancel();
}

// Reads the stored list on first use and then keeps it. The reference is to the live list, so what
// saveHistory changes is what the tables show, without another read of the defaults.
std::vector<fnd::Value>& KXCallTaxiViewController::inputHistoryForStart() {
    if (!historyStart_) historyStart_ = storedHistory(kInputHistoryForStart);
    return *historyStart_;
}

std::vector<fnd::Value>& KXCallTaxiViewController::inputHistoryForEnd() {
    if (!historyEnd_) historyEnd_ = storedHistory(kInputHistoryForEnd);
    return *historyEnd_;
}

// Layout.

void KXCallTaxiViewController::loadView() {
    // The interface file: the car-kind row over the panel that holds the address table.
    auto screen = MainScreen::bounds();
    // The factor k scales horizontal positions and widths; vertical positions and heights are the
    // same on each screen.
    double w = screen.width(), k = MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, w, screen.height() - 64});
    setView(v);
    bottomPanel = ui::View::create(gfx::Rect{0, kPanelTop, w, kPanelHeight});
    v->addSubview(bottomPanel);
    baseView = ui::View::create(gfx::Rect{0, 40, w, 420});
    bottomPanel->addSubview(baseView);
    tableView = ui::TableView::create(gfx::Rect{21.5 * k, 5, 277 * k, 48 * 2 + 64}, ui::TableViewStyle::Plain);
    tableView->setBackgroundColor(gfx::Color::white());
    tableView->testId = "taxi.table";
    baseView->addSubview(tableView);

    // Makes a button with its caption and returns both. The caption starts at 35 while the button
    // reaches down to 43, so it is added second in order to draw on top.
    auto carKind = [&](double x, const char* title, const char* id) {
        auto button = ui::Button::createWithType(ui::ButtonType::Custom);
        button->setFrame({x * k, 8, 120 * k, 35});
        button->testId = id;
        v->addSubview(button);
        auto label = ui::Label::create(gfx::Rect{(x + 42) * k, 35, 40 * k, 21});
        label->setFont(gfx::Font::system(14));
        label->setTextAlignment(gfx::TextAlignment::Center);
        label->setText(title);
        v->addSubview(label);
        return std::make_pair(button, label);
    };
    std::tie(fastCar, fastCarLab) = carKind(20, "快车", "taxi.fastCar");
    std::tie(proCar, proCarLab) = carKind(180, "专车", "taxi.proCar");
    // Added after bottomPanel and so drawn over it, which is why it has to stay hidden unless the
    // panel has moved down.
    proCarSecView = ui::View::create(gfx::Rect{0, 58, w, 40});
    proCarSecView->setHidden(true);
    v->addSubview(proCarSecView);
}

void KXCallTaxiViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    double k = MainScreen::factor();
    setTitle("打车");
    view()->setBackgroundColor(gfx::Color::rgb255(241, 242, 243));
    tableView->setCornerRadius(10);
    tableView->setBorder(2, gfx::Color::whiteLevel(0.93));
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::SingleLine;

    auto footer = ui::View::create(gfx::Rect{0, 0, 277 * k, 50});
    callTaxiBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    callTaxiBtn->setFrame({10 * k, 20, 255 * k, 40});
    callTaxiBtn->setBackgroundImageForState(gfx::imageNamed("btn_car_active").stretchable(5, 10),
                                            ui::ControlStateBit::Normal);
    callTaxiBtn->setTitleForState(std::string("立即进入"), ui::ControlStateBit::Normal);
    callTaxiBtn->setTitleColorForState(gfx::Color::white(), ui::ControlStateBit::Normal);
    callTaxiBtn->testId = "taxi.call";
    callTaxiBtn->addTarget(self<KXCallTaxiViewController>(), &KXCallTaxiViewController::goToCallTaxi,
                           ui::ControlEvent::TouchUpInside);
    footer->addSubview(callTaxiBtn);
    tableView->setTableFooterView(footer);
    // Weak, because the tables belong to this screen and a strong link back would keep both alive.
    auto weak = weakSelf<KXCallTaxiViewController>();
    tableView->setDataSource(weak);
    tableView->setDelegate(weak);
    // The factory is kept after the loop ends; id points to a string literal, so copying the
    // pointer is enough.
    for (const char* id : {"StartPoint", "EndPoint"})
        tableView->registerCell(id,
                                [id] { return KXTaxiDestinationCell::create(ui::TableViewCellStyle::Default, id); });
    // The resting place that changeBaseFrame and restoreBaseFrame go back to. For a height of 420
    // a centre at 250 puts the top at 40, where loadView placed it.
    baseCenter_ = {160 * k, 250};
    baseView->setCenter(baseCenter_);

    // Under each field's row: its history, its suggestions and its no-records note.
    auto t = tableView->frame();
    // Makes the three overlays of one field, hidden at first. A row counts as 48 high, so with the
    // table at 5 the start field's overlays begin at 53, just under its row, and the end field's
    // at 101. They take the table's height as it is now and do not follow fitTable later.
    auto overlays = [&](double dy, const char* historyId, const char* illusionId) {
        gfx::Rect frame{t.x(), t.y() + dy, 277 * k, t.height()};
        auto history = ui::TableView::create(frame, ui::TableViewStyle::Plain);
        auto illusion = ui::TableView::create(frame, ui::TableViewStyle::Plain);
        for (const auto& [list, id] : {std::pair{history, historyId}, std::pair{illusion, illusionId}}) {
            list->setHidden(true);
            list->testId = id;
            list->setBorder(1, gfx::Color::whiteLevel(0.93));
            list->setDataSource(weak);
            list->setDelegate(weak);
            baseView->addSubview(list);
        }
        // Added after both lists, so a visible note covers a list that is still showing beneath
        // it.
        auto none = ui::View::create(frame);
        none->setBackgroundColor(gfx::Color::white());
        none->setHidden(true);
        auto label = ui::Label::create(gfx::Rect{10, 10, 150, 30});
        label->setFont(gfx::Font::system(14));
        label->setTextColor(gfx::Color::whiteLevel(0.5));
        label->setText("暂无搜索记录");
        none->addSubview(label);
        baseView->addSubview(none);
        return std::tuple{history, illusion, none};
    };
    std::tie(startHistoryTable, startIllusionTable, startNoRecordView) =
        overlays(48, "InputHistoryForStartCell", "InputIllusionForStartCell");
    std::tie(endHistoryTable, endIllusionTable, endNoRecordView) =
        overlays(96, "InputHistoryForEndCell", "InputIllusionForEndCell");

    fastCar->setImageForState(gfx::imageNamed("car_kuaiche"), ui::ControlStateBit::Normal);
    proCar->setImageForState(gfx::imageNamed("car_zhuanche"), ui::ControlStateBit::Normal);
    proCar->tag = 1;
    fastCar->addTarget(self<KXCallTaxiViewController>(), &KXCallTaxiViewController::clickFastCarBtn,
                       ui::ControlEvent::TouchUpInside);
    proCar->addTarget(self<KXCallTaxiViewController>(), &KXCallTaxiViewController::clickProCarBtn,
                      ui::ControlEvent::TouchUpInside);
    // Nothing can be called yet; refreshAllSeletedStatus enables the button once a car and both
    // addresses are chosen.
    callTaxiBtn->setEnabled(false);
    checkDidiOrder();
    fastCar->setSelected(true);
    // These start values match those in clickFastCarBtn; a change to one place has to be made in
    // the other too.
    ruleCode = "301";
    ruleName = "快车";
    carTypeCode = "600";
    taxiType = 1;
    carKindChanged();
}

void KXCallTaxiViewController::carKindChanged() {
    // A car kind's label is red while its button is selected.
    fastCarLab->setTextColor(fastCar->isSelected() ? gfx::Color::red() : gfx::Color::black());
    proCarLab->setTextColor(proCar->isSelected() ? gfx::Color::red() : gfx::Color::black());
}

void KXCallTaxiViewController::leave() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

// The permission check.

void KXCallTaxiViewController::checkDidiOrder() {
    if (!checkRequest) checkRequest = KXCheckDidiOrderRequest::create();
    // The request object is reused, so a check still running is dropped before the next one goes
    // out.
    checkRequest->cancel();
    auto weak = weakSelf<KXCallTaxiViewController>();
    checkRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>&) {
        auto self = weak.lock();
        if (!self) return;
        auto reply = result.as<KXCheckDidiOrderResponse>();
        // A missing reply raises no alert; a refusal does so only for the two codes that
        // showPermissionAlert knows.
        if (reply && reply->status != 200) self->showPermissionAlert(reply->code);
        // Locating starts whatever the check said, even after a failed request or behind an alert.
        self->getCityInfoFromGPS();
    });
}

// The two buttons swap roles between the cases. For an unfinished order the first leaves and the
// second opens the order list, with the alert's own texts kept. For a suspended account the first
// offers the hotline and the second leaves.
void KXCallTaxiViewController::showPermissionAlert(int64_t code) {
    if (code != KXCheckDidiOrderRequest::kCodeUnfinishedOrder && code != KXCheckDidiOrderRequest::kCodeSuspended)
        return;
    auto alert = KXTaxiAlertView::instanceView();
    if (!alert) return;
    auto weak = weakSelf<KXCallTaxiViewController>();
    if (code == KXCheckDidiOrderRequest::kCodeUnfinishedOrder) {
        alert->firstBlock = [weak] {
            if (auto self = weak.lock()) self->leave();
        };
        alert->secondBlock = [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Read before the stacks change, because the comparison below needs the stack this
            // screen was in when the button was pressed.
            auto nav = self->navigationController();
            auto tabs = AppShell::shared().tabContainer();
            auto mine = tabs ? tabs->navigationControllerAt(kMineTab) : nullptr;
            if (mine) {
                mine->popToRootViewController(false);
                mine->pushViewController(KXTaxiOrderListViewController::create(), true);
                tabs->setCurrentSelectIndex(kMineTab);
                tabs->setTabbarShow(false);
                // If this screen is in the "mine" stack itself, the pop to root has already dealt
                // with it; only a screen in another stack still has to be taken out.
                if (nav && nav != mine) nav->removeViewController(self.get());
            } else if (nav) {
                // No tab container: the orders take this screen's place.
                nav->pushViewController(KXTaxiOrderListViewController::create(), true);
                // Removed after the push, so the order list is already on top and going back from
                // it skips the taxi screen.
                nav->removeViewController(self.get());
            }
        };
    } else {
        alert->mainTitleLabel->setText("您有多次违规取消订单操作，打车业务已被暂停使用");
        alert->mainImgView->setImage(gfx::imageNamed("taxi_blackList"));
        alert->firstBtn->setTitleForState(std::string("联系客服"), ui::ControlStateBit::Normal);
        alert->secondBtn->setTitleForState(std::string("知道了"), ui::ControlStateBit::Normal);
        alert->secondBlock = [weak] {
            if (auto self = weak.lock()) self->leave();
        };
        alert->firstBlock = [weak] {
            const std::string hotline = kCustomerServiceHotline();
            auto sheet = ui::ActionSheet::createWith("锦葵坊客服竭诚为您服务", {}, localizedString("cancel"),
                                                     "拨打电话 " + hotline);
            // Calling is the sheet's destructive entry. Whichever entry is chosen, cancel
            // included, the taxi screen is left afterwards.
            sheet->completion = [weak, hotline](ui::ActionSheet& s, int index) {
                if (index == s.destructiveButtonIndex) ui::Application::shared().openURL("telprompt://" + hotline);
                if (auto self = weak.lock()) self->leave();
            };
            sheet->show();
        };
    }
    alert->show();
    // Back leaves the screen, as the alert's way out does; leaving takes the alert with it.
    ui::addOverlay(*this, alert, [weak, weakAlert = std::weak_ptr<KXTaxiAlertView>(alert)] {
        if (auto a = weakAlert.lock()) a->dismiss();
        if (auto self = weak.lock()) self->leave();
    });
}

// Locating.

void KXCallTaxiViewController::getCityInfoFromGPS() {
    // Numbers each attempt so that an old timer can tell it is out of date: after a retry the
    // count is 2, and the timer of round 1 finds 1 != 2 and does nothing. Only the timer checks
    // this; a late answer is still passed to located.
    uint64_t round = ++locateRound_;
    auto weak = weakSelf<KXCallTaxiViewController>();
    // On the heap, since both callbacks run after this method has returned. Each attempt has its
    // own flag, so a late answer to the first cannot silence the timer of the second.
    auto answeredRound = std::make_shared<bool>(false);
    KXLocationManager::sharedManager()->getAddressInfo(
        [weak, answeredRound](int code, std::shared_ptr<KXLocateResultInfo> info) {
            *answeredRound = true;
            if (auto self = weak.lock()) self->located(code, info);
        });
    // A service that never answers is reported too, once per locating.
    fnd::Queue::main().after(kLocateWatchdogSeconds, [weak, round, answeredRound] {
        auto self = weak.lock();
        if (!self || round != self->locateRound_ || *answeredRound) return;
        self->showAlert();
    });
}

void KXCallTaxiViewController::located(int code, const std::shared_ptr<KXLocateResultInfo>& info) {
    // Set for failures as well, so it tells that the service answered, not that a place was found.
    didReceiveLocationInfo = true;
    switch (code) {
        case KXLocationManager::kGeoCodeAnswered: {
            if (!info) return;
            addressDetailFromGPS = info;
            cityName = info->city;
            // startField_ exists only after the table has built its first row. Without it, or with
            // the table outside a window, the pre-fill is skipped and the car rules are still
            // fetched.
            if (startField_ && tableView->window()) {
                std::string street = info->streetName;
                if (street.empty()) street = info->address;
                auto weak = weakSelf<KXCallTaxiViewController>();
                // The place found is used as a search text, street first and full address as the
                // fallback, because the form needs a suggestion entry with its coordinates. The
                // first suggestion is then picked as if it had been tapped.
                getSuggestedInfoWithString(street, *startField_, [weak] {
                    auto self = weak.lock();
                    if (!self) return;
                    if (!self->inputIllusionForStart.empty()) self->pickSuggestion(true, 0);
                    // The user did not ask for this search, so its "no records" note is taken away
                    // again.
                    self->startNoRecordView->setHidden(true);
                });
            }
            getCarTypeInfoFromServer();
            break;
        }
        case KXLocationManager::kLocateDenied: {
            auto alert = ui::AlertView::createWith(
                "定位服务已关闭", "请到设置->隐私->定位服务中开启【锦葵坊】定位服务，以便司机能够准确获取您的位置信息",
                {}, std::string("取消"), {"去设置"});
            alert->tag = 101;
            auto weak = weakSelf<KXCallTaxiViewController>();
            alert->showWithCompletion([weak](ui::AlertView&, int index) {
                // Index 1 is the settings entry, and the form stays open behind it; any other
                // answer leaves the screen.
                if (index == 1)
                    ui::Application::shared().openURL("app-settings:");
                else if (auto self = weak.lock())
                    self->leave();
            });
            break;
        }
        case KXLocationManager::kLocateFailed:
            showAlert();
            break;
        default:
            break;
    }
}

// Serves both a reported failure and a service that stayed silent. Retrying starts a new numbered
// round; declining leaves the form usable by typing.
void KXCallTaxiViewController::showAlert() {
    auto alert = ui::AlertView::createWith("", "定位失败", {}, std::string("取消"), {"重新定位"});
    auto weak = weakSelf<KXCallTaxiViewController>();
    alert->showWithCompletion([weak](ui::AlertView&, int index) {
        auto self = weak.lock();
        if (!self) return;
        if (index == 1) {
            self->getCityInfoFromGPS();
            return;
        }
        // Kept in the member as well as in the field, because cellForRowAtIndexPath writes the
        // placeholder again on each reload and would bring the old text back.
        self->startPlaceholder_ = "请输入起点";
        if (self->startField_) self->startField_->setPlaceholder(self->startPlaceholder_);
    });
}

// City rules.

void KXCallTaxiViewController::getCarTypeInfoFromServer() {
    if (!ruleRequest) ruleRequest = KXTaxiGetCityRuleRequest::create();
    ruleRequest->cancel();
    if (addressDetailFromGPS) {
        // The "%f" format writes six decimals, so a latitude of 31.2 is sent as "31.200000".
        ruleRequest->latitude = fnd::format("%f", addressDetailFromGPS->lat);
        ruleRequest->longitude = fnd::format("%f", addressDetailFromGPS->lon);
    }
    auto weak = weakSelf<KXCallTaxiViewController>();
    ruleRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>&) {
        auto self = weak.lock();
        auto reply = result.as<KXTaxiGetCityRuleResponse>();
        if (!self || !reply) return;
        self->cityCode = reply->cityCode;
        // A reply without a list counts as an empty one, so a city's earlier rules do not linger
        // in carTypeDataList.
        self->carTypeDataList = reply->carDataList.value_or(std::vector<std::shared_ptr<KXTaxiRule>>{});
        self->updateCarTypeWithData(self->carTypeDataList);
        for (const auto& rule : self->carTypeDataList) {
            // The code arrives as optional text and is compared as a number; 201 is the same value
            // as kSpecialCarRule, the rule whose types fill the strip.
            if (fnd::longLongValue(rule->ruleCode.value_or("")) != 201) continue;
            self->proCars = rule->carTypeArray;
            // Loops over a copy, since removing a view changes the subviews list being read.
            for (const auto& old : std::vector<std::shared_ptr<ui::View>>(self->proCarSecView->subviews()))
                old->removeFromSuperview();
            // The old choice points to a button that has just been removed, and its tag was made
            // for the previous list.
            self->chosenCarTypeButton.reset();
            double w = MainScreen::bounds().width();
            size_t n = self->proCars.size();
            // Spreads the buttons with equal gaps, also at both edges. At w = 320 with 3 types b
            // is 60 and g is (320 - 180) / 4 = 35, so they start at 35, 130 and 225, and the last
            // ends 35 before the edge.
            double b = 60 * w / 320, g = (w - static_cast<double>(n) * b) / static_cast<double>(n + 1);
            for (size_t i = 0; i < n; ++i) {
                auto button = ui::Button::createWithType(ui::ButtonType::Custom);
                button->setFrame({g + static_cast<double>(i) * (g + b), 10, b, 30});
                button->setTitleForState(self->proCars[i]->carTypeName, ui::ControlStateBit::Normal);
                button->titleLabel()->setFont(gfx::Font::system(14));
                button->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
                button->setTitleColorForState(gfx::Color::red(), ui::ControlStateBit::Selected);
                button->setBackgroundImageForState(gfx::imageNamed("taxi_car_select").stretchable(10, 10),
                                                   ui::ControlStateBit::Selected);
                button->setCornerRadius(15);
                // The tag modulo n gives the index back: with n = 3 the second button gets 4, and
                // 4 % 3 = 1. This holds only while proCars keeps the size it had here, so buttons
                // and list are replaced together.
                button->tag = static_cast<int>(i + n);
                button->addTarget(self, &KXCallTaxiViewController::chooseCarType, ui::ControlEvent::TouchUpInside);
                self->proCarSecView->addSubview(button);
            }
        }
    });
}

// Acts only when the city offers a single kind: the other button and label are hidden and the
// remaining pair moves to the middle. Any single rule not named "专车" shows the fast car. With no
// rule or several, the row stays as it is.
void KXCallTaxiViewController::updateCarTypeWithData(const std::vector<std::shared_ptr<KXTaxiRule>>& rules) {
    if (rules.size() != 1) return;
    double k = MainScreen::factor();
    bool onlySpecial = rules.front()->ruleName.value_or("") == "专车";
    auto& shownButton = onlySpecial ? proCar : fastCar;
    auto& shownLabel = onlySpecial ? proCarLab : fastCarLab;
    (onlySpecial ? fastCar : proCar)->setHidden(true);
    (onlySpecial ? fastCarLab : proCarLab)->setHidden(true);
    shownButton->setFrame({100 * k, 8, 120 * k, 35});
    shownLabel->setFrame({142 * k, 35, 40 * k, 21});
}

// Address fields.

int KXCallTaxiViewController::numberOfRowsInSection(ui::TableView& table, int) {
    // The tables are told apart by address. The third row, the fee, exists only while canCallTaxi
    // is true, so the table has to be reloaded whenever that changes.
    if (&table == tableView.get()) return canCallTaxi ? 3 : 2;
    if (&table == startHistoryTable.get()) return static_cast<int>(historyRows(true));
    if (&table == endHistoryTable.get()) return static_cast<int>(historyRows(false));
    if (&table == startIllusionTable.get()) return static_cast<int>(inputIllusionForStart.size());
    if (&table == endIllusionTable.get()) return static_cast<int>(inputIllusionForEnd.size());
    return 0;
}

size_t KXCallTaxiViewController::historyRows(bool start) { return std::min(history(start).size(), kHistoryRows); }

// Builds the cells of all five tables. In the address table row 0 is the start, row 1 the end and
// row 2 the fee; the other four tables share the code at the end.
std::shared_ptr<ui::TableViewCell> KXCallTaxiViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    auto weak = weakSelf<KXCallTaxiViewController>();
    if (&table == tableView.get()) {
        if (ip.row == 2) {
            auto cell = std::dynamic_pointer_cast<KXBaseLineCell>(table.dequeueReusableCell("BaseLine"));
            if (!cell) cell = KXBaseLineCell::create(ui::TableViewCellStyle::Default, "BaseLine");
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
            cell->testId = "taxi.feeRow";
            gfx::AttributedString text("约", gfx::Font::system(15), gfx::Color::black());
            if (estimatedFee) {
                text.append(*estimatedFee, {.color = gfx::Color::red()});
                text.append("元");
            } else {
                text.append(" 元");
            }
            cell->textLabel()->setAttributedText(text);
            return cell;
        }
        bool start = ip.row == 0;
        // A reference to the member, so the reset and the assignment below change startField_ or
        // endField_ itself.
        auto& field = start ? startField_ : endField_;
        auto cell = std::dynamic_pointer_cast<KXTaxiDestinationCell>(
            field ? nullptr : table.dequeueReusableCell(start ? "StartPoint" : "EndPoint"));
        if (field) {
            // The field's own row, kept so the field keeps its focus across reloads.
            for (auto v = field->superview(); v && !cell; v = v->superview())
                cell = std::dynamic_pointer_cast<KXTaxiDestinationCell>(v);
            // The field no longer sits in a cell, so it is forgotten, and a fresh cell supplies
            // and wires a new one.
            if (!cell) field.reset();
        }
        if (!field) {
            if (!cell)
                cell =
                    KXTaxiDestinationCell::create(ui::TableViewCellStyle::Default, start ? "StartPoint" : "EndPoint");
            // Runs only when a field is first adopted. On each reload it would add the editing
            // target again.
            field = cell->inputTextField;
            // The suggestion reply recognises its field by this tag, so the tag has to be set
            // before any search.
            field->tag = start ? kStartFieldTag : kEndFieldTag;
            field->returnKeyType = ui::ReturnKeyType::Done;
            field->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
            field->delegate = weak;
            field->addTarget(self<KXCallTaxiViewController>(), &KXCallTaxiViewController::keyWordDidChangeInTextField,
                             ui::ControlEvent::EditingChanged);
        }
        cell->selectionStyle = ui::TableViewCellSelectionStyle::None;
        cell->imageView()->setImage(gfx::imageNamed(start ? "car_icon_location" : "car_icon_location2"));
        cell->setHiddenLine(start);
        field->setPlaceholder(start ? startPlaceholder_ : std::string("现在要去"));
        const auto& picked = start ? startPointFromInputView : endDestinationFromInputView;
        // A picked address replaces the field's text; with none, whatever the user has typed
        // survives the reload.
        if (picked) field->setText(*picked);
        if (start)
            startOk = picked.has_value();
        else if (picked)
            endOk = true;
        return cell;
    }
    bool start = &table == startHistoryTable.get() || &table == startIllusionTable.get();
    bool isHistory = &table == startHistoryTable.get() || &table == endHistoryTable.get();
    std::string id = isHistory ? (start ? "InputHistoryForStartCell" : "InputHistoryForEndCell")
                               : (start ? "InputIllusionForStartCell" : "InputIllusionForEndCell");
    auto cell = std::dynamic_pointer_cast<KXTaxiDestinationCell>(table.dequeueReusableCell(id));
    if (!cell) cell = KXTaxiDestinationCell::create(ui::TableViewCellStyle::Default, id);
    // The text field only displays here; with interaction off, a tap reaches the row and selects
    // it instead of starting to edit.
    cell->inputTextField->userInteractionEnabled = false;
    std::string address;
    if (isHistory) {
        auto& list = history(start);
        // Entries are stored oldest first and shown newest first: of 12 entries row 0 shows index
        // 11 and row 9 shows index 2. A row past the end, such as row 3 of 3, wraps the unsigned
        // value to a huge number, which the check below rejects.
        size_t index = list.size() - 1 - static_cast<size_t>(ip.row);
        if (index < list.size())
            if (auto entry = KXTaxiSuggestAddress::fromDictionary(list[index])) address = entry->address.value_or("");
    } else {
        const auto& list = start ? inputIllusionForStart : inputIllusionForEnd;
        if (ip.row >= 0 && ip.row < static_cast<int>(list.size()))
            address = list[static_cast<size_t>(ip.row)]->address.value_or("");
    }
    cell->inputTextField->setText(address);
    return cell;
}

// Raises the form, closes the other field's lists and then chooses what to open: an empty field
// shows its history if there is one, a filled one starts a search for its text.
bool KXCallTaxiViewController::textFieldShouldBeginEditing(ui::TextField& field) {
    bool start = isStart(field);
    changeBaseFrame();
    historyTable(!start)->setHidden(true);
    illusionTable(!start)->setHidden(true);
    if (start) {
        startPlaceholder_ = "请输入起点";
        field.setPlaceholder(startPlaceholder_);
    }
    if (!history(start).empty() && field.text().empty()) {
        historyTable(start)->reloadData();
        historyTable(start)->setHidden(false);
    }
    if (!field.text().empty()) {
        getSuggestedInfoWithString(field.text(), field, nullptr);
        historyTable(start)->setHidden(true);
    }
    return true;
}

void KXCallTaxiViewController::keyWordDidChangeInTextField(ui::Control& control) {
    auto& field = static_cast<ui::TextField&>(control);
    bool start = isStart(field);
    // Only a picked address counts.
    (start ? startOk : endOk) = false;
    if (!history(start).empty() && field.text().empty()) {
        // A reply to the text just deleted would otherwise open suggestions in place of the
        // history.
        if (suggestRequest) suggestRequest->cancel();
        historyTable(start)->reloadData();
        historyTable(start)->setHidden(false);
        historyTable(!start)->setHidden(true);
        illusionTable(start)->setHidden(true);
    }
    if (field.text().empty()) {
        if (suggestRequest) suggestRequest->cancel();
        noRecordView(start)->setHidden(true);
    } else if (!field.hasMarkedText()) {
        // Not reached while an input method still holds marked text, so half-composed characters
        // are not searched.
        getSuggestedInfoWithString(field.text(), field, nullptr);
    }
}

// Closes the keyboard, hides both notes and lowers the form again; the text typed does not become
// a picked address by this.
bool KXCallTaxiViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    startNoRecordView->setHidden(true);
    endNoRecordView->setHidden(true);
    restoreBaseFrame();
    return true;
}

void KXCallTaxiViewController::changeBaseFrame() {
    // Back to rest first, so that moving from one field to the other does not add up: the centre
    // goes from 250 to 240 each time, never to 230.
    baseView->setCenter(baseCenter_);
    auto c = baseView->center();
    baseView->setCenter({c.x, c.y - 10});
}

void KXCallTaxiViewController::restoreBaseFrame() { baseView->setCenter(baseCenter_); }

// Both fields share one request, so a search for one cancels a search still running for the other.
// The completion is called for the start field only, and after a failed or empty reply too, so it
// has to check the list itself.
void KXCallTaxiViewController::getSuggestedInfoWithString(const std::string& text, ui::TextField& field,
                                                          std::function<void()> completion) {
    if (!suggestRequest) suggestRequest = KXTaxiSuggestAddressRequest::create();
    suggestRequest->cancel();
    suggestRequest->cityName = cityName;
    suggestRequest->address = text;
    // The tag is copied because the reply comes later and the field reference may not last until
    // then.
    int tag = field.tag;
    auto weak = weakSelf<KXCallTaxiViewController>();
    suggestRequest->sendReuqest([weak, tag, completion = std::move(completion)](
                                    const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        if (!self || (tag != kStartFieldTag && tag != kEndFieldTag)) return;
        bool start = tag == kStartFieldTag;
        auto reply = result.as<KXTaxiSuggestAddressResponse>();
        if (!error && reply && reply->status == 200) {
            // Suggestions and history take the same place under a field, so a good reply closes
            // the history lists first.
            self->startHistoryTable->setHidden(true);
            self->endHistoryTable->setHidden(true);
            if (reply->suggAddressList && !reply->suggAddressList->empty()) {
                (start ? self->inputIllusionForStart : self->inputIllusionForEnd) = *reply->suggAddressList;
                self->noRecordView(start)->setHidden(true);
                self->illusionTable(start)->reloadData();
                self->illusionTable(start)->setHidden(false);
            } else {
                self->noRecordView(start)->setHidden(false);
                self->noRecordView(!start)->setHidden(true);
            }
        } else {
            // A failed request looks the same to the user as a search without results.
            self->noRecordView(start)->setHidden(false);
            self->noRecordView(!start)->setHidden(true);
        }
        if (start && completion) completion();
    });
}

// Turns the row into an index in the same mirrored way as cellForRowAtIndexPath; the two have to
// agree, or a tap would pick another address than the one shown. The entry also supplies the
// coordinates for the estimate and the order.
void KXCallTaxiViewController::pickFromHistory(bool start, size_t row) {
    historyTable(start)->setHidden(true);
    auto& list = history(start);
    size_t index = list.size() - 1 - row;
    if (index >= list.size()) return;
    auto entry = KXTaxiSuggestAddress::fromDictionary(list[index]);
    if (!entry) return;
    (start ? suggestInfoFromStart : suggestInfoFromEnd) = entry;
    (start ? startPointFromInputView : endDestinationFromInputView) = entry->address;
    if (auto& field = start ? startField_ : endField_) field->setText(entry->address.value_or(""));
    (start ? startOk : endOk) = true;
    refreshAllSeletedStatus();
}

// Neither startOk nor endOk is set here. Reloading the row makes cellForRowAtIndexPath write the
// address and raise the flag, so the reload has to come before refreshAllSeletedStatus, which
// reads it. A suggestion without an address is ignored, though the list closes all the same.
void KXCallTaxiViewController::pickSuggestion(bool start, size_t row) {
    illusionTable(start)->setHidden(true);
    const auto& list = start ? inputIllusionForStart : inputIllusionForEnd;
    if (row >= list.size()) return;
    auto suggestion = list[row];
    if (!suggestion->address) return;
    (start ? suggestInfoFromStart : suggestInfoFromEnd) = suggestion;
    (start ? startPointFromInputView : endDestinationFromInputView) = suggestion->address;
    tableView->reloadRowsAtIndexPaths({ui::IndexPath{0, start ? 0 : 1}}, ui::TableViewRowAnimation::None);
    refreshAllSeletedStatus();
}

void KXCallTaxiViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    // Checked before the conversion to size_t, where a negative row would become a huge one.
    if (ip.row < 0) return;
    auto row = static_cast<size_t>(ip.row);
    if (&table == startHistoryTable.get()) return pickFromHistory(true, row);
    if (&table == endHistoryTable.get()) return pickFromHistory(false, row);
    if (&table == startIllusionTable.get()) return pickSuggestion(true, row);
    if (&table == endIllusionTable.get()) return pickSuggestion(false, row);
    // Rows 0 and 1 hold the text fields and do nothing when selected; only the fee row opens a
    // page.
    if (&table != tableView.get() || ip.row != 2) return;
    view()->endEditing(true);
    table.deselectRowAtIndexPath(ip, true);
    auto page = KXTaxiEstimatedFeeViewController::create();
    page->taxiFeeModel = estimatedTaxiFeeModel;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

// Car kind and type.

void KXCallTaxiViewController::clickFastCarBtn(ui::Control&) {
    // The button toggles, so a second tap leaves no car kind selected, and refreshAllSeletedStatus
    // then blocks the call.
    fastCar->setSelected(!fastCar->isSelected());
    if (fastCar->isSelected()) {
        proCar->setSelected(false);
        proCarSecView->setHidden(true);
        // Sets the closed position outright instead of sliding back, so it is right whether or not
        // the types were open. The flag is cleared along with it, so the next tap on the special
        // car opens them again.
        bottomPanel->setFrame({0, kPanelTop, view()->bounds().width(), kPanelHeight});
        showProCarSecViewFlag = false;
        ruleCode = "301";
        ruleName = "快车";
        carTypeCode = "600";
        taxiType = 1;
    }
    carKindChanged();
    refreshAllSeletedStatus();
}

// Each tap flips both the selection and showProCarSecViewFlag. As clickFastCarBtn clears both,
// they stay in step: selected means the types are open.
void KXCallTaxiViewController::clickProCarBtn(ui::Control&) {
    proCar->setSelected(!proCar->isSelected());
    if (proCar->isSelected()) {
        fastCar->setSelected(false);
        ruleCode = kSpecialCarRule;
        ruleName = "专车";
        taxiType = 2;
        // Back on the special car, the type still chosen is the one sent.
        if (chosenCarTypeButton && !proCars.empty())
            carTypeCode =
                proCars[static_cast<size_t>(chosenCarTypeButton->tag) % proCars.size()]->carTypeCode.value_or("");
    }
    showProCarSecViewFlag = !showProCarSecViewFlag;
    showProCarSecView();
    carKindChanged();
    refreshAllSeletedStatus();
}

// Moves the panel relative to where it is, from 30 to 70 and back. It therefore has to be called
// once per flip of the flag; a second call with the same value would push the panel another 40.
void KXCallTaxiViewController::showProCarSecView() {
    proCarSecView->setHidden(false);
    double dy = showProCarSecViewFlag ? kSubPanelSlide : -kSubPanelSlide;
    auto weak = weakSelf<KXCallTaxiViewController>();
    ui::View::animate(
        0.5, [this, dy] { bottomPanel->setFrame(bottomPanel->frame().offset(0, dy)); },
        [weak](bool) {
            // Closed again, the types would lie over the addresses.
            auto self = weak.lock();
            // Reads the flag again when the slide ends, so types reopened within the half second
            // are not hidden.
            if (self && !self->showProCarSecViewFlag) self->proCarSecView->setHidden(true);
        });
}

void KXCallTaxiViewController::chooseCarType(ui::Control& control) {
    // An empty list would make the modulo below divide by zero.
    if (proCars.empty()) return;
    secondBtnIsSeleted = true;
    auto button = std::dynamic_pointer_cast<ui::Button>(control.self<ui::View>());
    if (!button) return;
    // Only one type can be selected; tapping the chosen one again keeps it selected.
    if (chosenCarTypeButton && chosenCarTypeButton != button) chosenCarTypeButton->setSelected(false);
    button->setSelected(true);
    chosenCarTypeButton = button;
    carTypeCode = proCars[static_cast<size_t>(button->tag) % proCars.size()]->carTypeCode.value_or("");
    refreshAllSeletedStatus();
}

// The estimate and the call.

void KXCallTaxiViewController::refreshAllSeletedStatus() {
    // The fast car needs no further choice, while the special car also needs a type. Both flags
    // stand for picked addresses, so typed text alone does not enable the call.
    canCallTaxi = (fastCar->isSelected() || (proCar->isSelected() && secondBtnIsSeleted)) && startOk && endOk;
    callTaxiBtn->setEnabled(canCallTaxi);
    if (canCallTaxi) calculateEstimatedPrice();
    // Run in either case, because the fee row may have to appear or go.
    fitTable();
}

void KXCallTaxiViewController::fitTable() {
    tableView->reloadData();
    auto f = tableView->frame();
    // Keeps the height in line with the row count: 48 * 3 + 64 = 208 with the fee row and 160
    // without, as in loadView.
    tableView->setFrame({f.x(), f.y(), f.width(), 48.0 * (canCallTaxi ? 3 : 2) + 64});
}

void KXCallTaxiViewController::calculateEstimatedPrice() {
    if (!feeRequest) feeRequest = KXTaxiEstimatedFeeRequest::create();
    feeRequest->cancel();
    // Assigned even when there is no pick, since the reused request would otherwise still carry
    // the coordinates of the previous estimate.
    feeRequest->startLatitude = suggestInfoFromStart ? suggestInfoFromStart->latitude : std::nullopt;
    feeRequest->startLongitude = suggestInfoFromStart ? suggestInfoFromStart->longitude : std::nullopt;
    feeRequest->endLatitude = suggestInfoFromEnd ? suggestInfoFromEnd->latitude : std::nullopt;
    feeRequest->endLongitude = suggestInfoFromEnd ? suggestInfoFromEnd->longitude : std::nullopt;
    feeRequest->cityCode = cityCode;
    feeRequest->ruleCode = ruleCode;
    feeRequest->carTypeCode = carTypeCode;
    auto weak = weakSelf<KXCallTaxiViewController>();
    feeRequest->sendReuqest([weak](const RequestResult& result, const std::optional<fnd::Error>& error) {
        auto self = weak.lock();
        auto reply = result.as<KXTaxiEstimatedFeeResponse>();
        // Without a usable first entry the previous estimate stays on show; the check also
        // protects the call to front() below.
        if (!self || error || !reply || !reply->dataList || reply->dataList->empty()) return;
        self->carFeeDataList = *reply->dataList;
        self->estimatedTaxiFeeModel = self->carFeeDataList.front();
        self->estimatedFee = self->estimatedTaxiFeeModel->carTypeFee;
        // The reply comes after the reload that refreshAllSeletedStatus did, so the table is
        // reloaded again to show the amount.
        self->fitTable();
    });
}

// Saves the picks and hands the process screen an order built from the same values as the
// estimate. Addresses and coordinates come from the picked entries, not from the text in the
// fields.
void KXCallTaxiViewController::goToCallTaxi(ui::Control&) {
    view()->endEditing(true);
    saveHistory();
    auto param = KXTaxiAddOrderParam::create();
    param->cityCode = cityCode;
    param->ruleCode = ruleCode;
    param->ruleName = ruleName;
    param->callCarType = "0";
    param->carTypeCode = carTypeCode;
    if (suggestInfoFromStart) {
        param->startLatitude = suggestInfoFromStart->latitude;
        param->startLongitude = suggestInfoFromStart->longitude;
        param->startAddressName = suggestInfoFromStart->address;
    }
    if (suggestInfoFromEnd) {
        param->endLatitude = suggestInfoFromEnd->latitude;
        param->endLongitude = suggestInfoFromEnd->longitude;
        param->endAddressName = suggestInfoFromEnd->address;
    }
    auto process = KXTaxiProcessViewController::create();
    process->setOrderParam(param);
    process->setTaxiType(taxiType);
    if (auto nav = navigationController()) nav->pushViewController(process, true);
}

void KXCallTaxiViewController::saveHistory() {
    for (bool start : {true, false}) {
        const auto& picked = start ? suggestInfoFromStart : suggestInfoFromEnd;
        if (!picked) continue;
        fnd::Value entry = picked->dictionary();
        if (entry.empty()) continue;
        auto& list = history(start);
        // Moves a repeated address to the end instead of storing it twice: with A, B and C stored,
        // picking A gives B, C, A, and A is then shown first. Entries count as equal only if their
        // whole dictionaries match.
        auto last = std::find(list.rbegin(), list.rend(), entry);
        // The base of a reverse iterator lies one element after the one it refers to, so it is
        // advanced first to erase the match itself.
        if (last != list.rend()) list.erase(std::next(last).base());
        list.push_back(entry);
    }
    auto& defaults = fnd::UserDefaults::standard();
    // Written through the accessors, which load a list not read so far, so a side without a pick
    // keeps its stored history.
    defaults.setObject(kInputHistoryForStart, fnd::Value(inputHistoryForStart()));
    defaults.setObject(kInputHistoryForEnd, fnd::Value(inputHistoryForEnd()));
    defaults.synchronize();
    startHistoryTable->reloadData();
    endHistoryTable->reloadData();
}
