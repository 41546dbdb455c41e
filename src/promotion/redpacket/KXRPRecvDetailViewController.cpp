/*
 * Loads one packet by redpacketCode and lists its receivers under a header with the packet's title
 * and amount. viewDidLoad sends the request; its reply fills recvList and packetDetail, from which
 * the header, the follow-up button and the rows are then built. The opener sets redpacketCode,
 * isLuck and isShowSend beforehand: the code is read when the view loads, the flags while the
 * reply and the rows are handled. The receivers-only subclass runs the same code with isOtherList
 * set.
 */
#include "promotion/redpacket/KXRPRecvDetailViewController.h"

#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "promotion/redpacket/KXLuckPacketCreateViewController.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "promotion/redpacket/RedpacketUi.h"

KXRPRecvDetailCell::KXRPRecvDetailCell(std::string reuseIdentifier)
    : KXBaseLineCell(ui::TableViewCellStyle::Value1, std::move(reuseIdentifier)) {
    const auto grey = gfx::Color::whiteLevel(0.6);
    nameLab = redpacket::label({}, "", 16, gfx::Color::whiteLevel(0.2));
    amountLab = redpacket::label({}, "", 16, gfx::Color::rgb255(235, 56, 37), 2);
    timeLab = redpacket::label({}, "", 14, grey, 2);
    statusLab = redpacket::label({}, "", 14, grey, 2);
    for (auto& l : {nameLab, amountLab, timeLab, statusLab}) contentView()->addSubview(l);
}

// Compares pointers, not contents: a record edited in place and set again leaves the old text on
// the cell. Null clears the three texts. The state label is left to cellForRowAtIndexPath, because
// it depends on the first receiver and not on this one.
void KXRPRecvDetailCell::setRecv(const std::shared_ptr<KXRedpacketRecv>& recv) {
    if (recv == recv_) return;
    recv_ = recv;
    nameLab->setText(recv ? recv->title.value_or("") : "");
    amountLab->setText(recv ? std::to_string(recv->total_amount) + "现金券" : "");
    timeLab->setText(recv ? recv->get_time.value_or("") : "");
}

void KXRPRecvDetailCell::layoutSubviews() {
    KXBaseLineCell::layoutSubviews();
    // Amount, time and state are measured from the right, so they end 10 points before the edge at
    // any width: at w = 320 they start at 210, 150 and 220 and end at 310.
    const double w = contentView()->bounds().width();
    nameLab->setFrame({10, 0, 200, 40});
    amountLab->setFrame({w - 110, 5, 100, 20});
    timeLab->setFrame({w - 170, 30, 160, 18});
    statusLab->setFrame({w - 100, 50, 90, 18});
}

KXRPRecvDetailViewController::KXRPRecvDetailViewController() { pageName = "PageKXRPRecvDetailViewController"; }

KXRPOtherListViewController::KXRPOtherListViewController() {
    // The base constructor has already set its own page name, so it is cleared here. isOtherList
    // must be set before the reply arrives, as it decides the header image and suppresses the
    // follow-up.
    pageName.clear();
    isOtherList = true;
}

KXRPRecvDetailViewController::~KXRPRecvDetailViewController() {
    if (getDetailReq) getDetailReq->cancel();
}

void KXRPRecvDetailViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    setView(v);
    tableView = ui::TableView::create(v->bounds(), ui::TableViewStyle::Plain);
    tableView->separatorStyle = ui::TableViewCellSeparatorStyle::None;
    tableView->setBackgroundColor(gfx::Color::clear());
    // The page owns the table, so the table gets weak references back; strong ones would keep both
    // alive.
    tableView->setDataSource(weakSelf<KXRPRecvDetailViewController>());
    tableView->setDelegate(weakSelf<KXRPRecvDetailViewController>());
    tableView->testId = "receivers.table";
    v->addSubview(tableView);
}

void KXRPRecvDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("现金券红包");
    loadRedpacketDetail();
}

void KXRPRecvDetailViewController::loadRedpacketDetail() {
    getDetailReq = KXGetRedpacketDetailReq::create();
    getDetailReq->code = redpacketCode;
    auto weak = weakSelf<KXRPRecvDetailViewController>();
    sendBusy(
        getDetailReq, self(), [](bool) {},
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (auto self = weak.lock()) self->updateGetRedDetailResult(r, e);
        });
}

void KXRPRecvDetailViewController::updateGetRedDetailResult(const RequestResult& result,
                                                            const std::optional<fnd::Error>& error) {
    auto reply = result.as<KXGetRedpacketDetailResp>();
    // An error and a missing reply object end alike: an alert, and the page keeps its empty list
    // without header or button.
    if (error || !reply) {
        redpacket::alert(error ? error->domain : std::string("请求失败, 请稍后再试"));
        return;
    }
    // Both members must be filled before the calls below: buildHeader and chooseFollowUp read
    // packetDetail without a null check, so an absent packet is replaced by a new one, and
    // chooseFollowUp may pick its button by the first receiver.
    recvList = reply->recvList;
    packetDetail = reply->redpacket ? reply->redpacket : KXRedpacketInfo::create();
    buildHeader();
    if (!isOtherList) chooseFollowUp();
    tableView->reloadData();
}

void KXRPRecvDetailViewController::buildHeader() {
    if (headerView) return;
    const double f = MainScreen::factor();
    const double w = view()->bounds().width();
    headerView = ui::View::create(gfx::Rect{0, 0, w, 164 * f});
    auto back = ui::ImageView::create(headerView->bounds());
    back->setImage(isOtherList ? gfx::imageNamed("t_check_top") : kitImageWithNamedAutoLayout("t_check_top"));
    headerView->addSubview(back);
    auto title = redpacket::label({}, packetDetail->title.value_or(""), 18, gfx::Color::rgb255(253, 236, 53), 1);
    // The title is as wide as its text, capped at 200 * f, plus 4, and centred, so that the mark
    // can sit right at its end. With f = 1, w = 320 and a text 96 wide, tw is 100, the title
    // starts at 110 and the mark at 210.
    const double tw = std::min(200 * f, title->sizeThatFits({200 * f, 20}).width) + 4;
    title->setFrame({(w - tw) / 2, 14 * f, tw, 20});
    title->testId = "receivers.title";
    headerView->addSubview(title);
    if (isOtherList || isLuck) {
        auto mark = ui::ImageView::create(kitImageWithNamedAutoLayout("t_check_lin"));
        mark->setFrame({title->frame().maxX(), 14 * f + 1, 17 * f, 17 * f});
        headerView->addSubview(mark);
    }
    auto amount = redpacket::label({60 * f, 50 * f, 200 * f, 40}, std::to_string(packetDetail->total_amount) + "现金券",
                                   34, gfx::Color::black(), 1);
    amount->setFont(gfx::Font::boldSystem(34));
    amount->testId = "receivers.amount";
    headerView->addSubview(amount);
    tableView->setTableHeaderView(headerView);
}

// Gives at most one of button and note. Without isShowSend it offers sending one back. A luck
// packet shows a disabled button at status -1, offers sharing while some are left (3 of 5 used),
// and shows nothing once 5 of 5 are used. Other packets go by the first receiver: status 1 offers
// sending again, another status gives the note, an empty list neither.
void KXRPRecvDetailViewController::chooseFollowUp() {
    const double w = view()->bounds().width();
    std::string title;
    void (KXRPRecvDetailViewController::*action)() = nullptr;
    bool disabled = false, note = false;
    double stripHeight = 80;
    auto first = recvList.empty() ? nullptr : recvList.front();
    if (!isShowSend) {
        title = "回赠一个";
        action = &KXRPRecvDetailViewController::returnRedpacket;
    } else if (isLuck) {
        if (packetDetail->status == -1) {
            title = "已过期";
            disabled = true;
        } else if (packetDetail->luck_quantuty_used < packetDetail->luck_quantity) {
            title = "继续分享";
            action = &KXRPRecvDetailViewController::continueShare;
        }
    } else if (first) {
        if (first->status == 1) {
            title = "再发一个";
            action = &KXRPRecvDetailViewController::sendAnother;
            stripHeight = 50;
        } else {
            note = true;
        }
    }
    if (!title.empty()) {
        // Sending again keeps a fixed strip of 320, the other buttons fill the view: at w = 375
        // the button is 290 wide in the first case and 345 otherwise.
        const double stripWidth = title == "再发一个" ? 320 : w;
        auto strip = ui::View::create(gfx::Rect{0, 0, stripWidth, stripHeight});
        strip->setBackgroundColor(gfx::Color::clear());
        followUpBtn = redpacket::imageButton({15, 10, stripWidth - 30, 40}, title, "redpacket_index_btn.png",
                                             "redpacket_index_btn_d.png", 22);
        followUpBtn->setFont(gfx::Font::boldSystem(24));
        followUpBtn->setTitleColorForState(gfx::Color::rgb255(255, 247, 107), ui::ControlStateBit::Normal);
        followUpBtn->setEnabled(!disabled);
        followUpBtn->testId = "receivers.followup";
        if (action) {
            auto weak = weakSelf<KXRPRecvDetailViewController>();
            followUpBtn->addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
                if (auto self = weak.lock()) ((*self).*action)();
            });
        }
        strip->addSubview(followUpBtn);
        tableView->setTableFooterView(strip);
    }
    if (note) {
        const double h = view()->bounds().height();
        noteLab = redpacket::label({10, h - 28, w - 20, 18}, "未被领取的红包将在7个工作日后返还到您的现金券帐户余额。",
                                   11, gfx::Color::whiteLevel(0.5), 1);
        // The line is sized for the note in a narrower font; ours runs a few points wider.
        noteLab->adjustsFontSizeToFitWidth = true;
        noteLab->minimumScaleFactor = 0.9;
        noteLab->testId = "receivers.note";
        view()->addSubview(noteLab);
    }
}

void KXRPRecvDetailViewController::continueShare() {
    auto page = KXRPCodeGenerateViewController::create();
    page->packetInfo = packetDetail;
    if (auto nav = navigationController()) nav->pushViewController(page, true);
}

// Prefills the form from the first receiver, the one whose status offered the button. Missing
// values become empty strings; with an empty number the form asks for one before it sends.
void KXRPRecvDetailViewController::sendAnother() {
    auto form = KXRedPacketNormalSendViewController::create();
    auto first = recvList.empty() ? nullptr : recvList.front();
    form->mob_phone = first ? first->phone_mob.value_or("") : "";
    form->name = first ? first->title.value_or("") : "";
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXRPRecvDetailViewController::returnRedpacket() {
    auto form = KXRedPacketNormalSendViewController::create();
    form->name = packetDetail->send_user_name;
    form->mob_phone = packetDetail->phone_mob;
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

std::shared_ptr<ui::TableViewCell> KXRPRecvDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<KXRPRecvDetailCell>(table.dequeueReusableCell("KXRPRecvDetailCell"));
    if (!cell) cell = KXRPRecvDetailCell::create("KXRPRecvDetailCell");
    if (ip.row < 0 || ip.row >= static_cast<int>(recvList.size())) return cell;
    cell->setRecv(recvList[static_cast<size_t>(ip.row)]);
    cell->setSeparatorLeftInset(ip.row == static_cast<int>(recvList.size()) - 1 ? 0 : 16);
    const bool showStatus = !isOtherList && !isLuck;
    cell->statusLab->setHidden(!showStatus);
    if (showStatus) {
        // Every row follows the first receiver's state.
        const int64_t s = recvList.front()->status;
        // front() exists here because the range check above has passed. An unknown status gives an
        // empty text, which also wipes what a reused cell showed.
        cell->statusLab->setText(s == -1 ? "已过期" : s == 1 ? "已领取" : s == 0 ? "未领取" : "");
    }
    return cell;
}

double KXRPRecvDetailViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    // 75 leaves room for the state line, which ends at 68; without it the time line is the lowest
    // and ends at 48.
    return isOtherList || isLuck ? 55 : 75;
}

double KXRPRecvDetailViewController::heightForHeaderInSection(ui::TableView&, int) {
    return isOtherList || isLuck ? 40 : 0;
}

std::shared_ptr<ui::View> KXRPRecvDetailViewController::viewForHeaderInSection(ui::TableView&, int) {
    if (!isOtherList && !isLuck) return nullptr;
    auto strip = ui::View::create(gfx::Rect{0, 0, view()->bounds().width(), 40});
    strip->setBackgroundColor(gfx::Color::rgb255(248, 249, 251));
    std::string line;
    // The table can ask before the reply has come; the strip is then shown with an empty line.
    if (packetDetail)
        line = "共" + std::to_string(packetDetail->luck_quantity) + "个红包, 已领取" +
               std::to_string(packetDetail->luck_quantuty_used) + "个";
    auto l = redpacket::label({15, 0, 290, 40}, line, 14, gfx::Color::whiteLevel(0.3));
    l->testId = "receivers.count";
    strip->addSubview(l);
    return strip;
}

void KXRPRecvDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
}
