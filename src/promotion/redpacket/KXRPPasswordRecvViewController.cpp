/*
 * Takes a packet by password or by its receive code and shows what came of it. The two receiving
 * pages send a KXRecvRedpacketReq through sendBusy, whose busy callback drives isLoading, and both
 * leave the answer to routeReceive, which pushes the detail page, pushes the failure page or
 * raises an alert. The failure page lays itself out by recv_status, whereas the detail page
 * fetches the list of receivers to find the user's own share. Pages that send keep the request in
 * a member and cancel it when destroyed; their callbacks hold the page weakly and do nothing once
 * it is gone.
 */
#include "promotion/redpacket/KXRPPasswordRecvViewController.h"

#include <algorithm>
#include <cmath>

#include "core/KXUserInfo.h"
#include "kit/KitImages.h"
#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/Timer.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "promotion/redpacket/KXRPRecvDetailViewController.h"
#include "promotion/redpacket/KXRedPacketNormalSendViewController.h"
#include "promotion/redpacket/RedpacketUi.h"

// Turns one receive answer into the next page. With a null packet the one in the reply is shown
// instead; beforeDetail runs on success alone, just before the push.
void redpacket::routeReceive(ui::ViewController& from, const RequestResult& result,
                             const std::optional<fnd::Error>& error, const std::shared_ptr<KXRedpacketInfo>& packet,
                             const std::function<void()>& beforeDetail) {
    auto reply = result.as<KXRecvRedpacketResp>();
    auto nav = from.navigationController();
    // Status 0 is a success to the request layer, and so it is here.
    if (reply && !error && (reply->status == 200 || reply->status == 0)) {
        auto detail = KXRedpacketDetailViewController::create();
        // The reply's recv is not handed over here, so the detail page loads the receivers itself
        // in viewDidLoad.
        detail->redpacket = packet ? packet : reply->packetInfo;
        detail->isRecvPacket = true;
        if (beforeDetail) beforeDetail();
        if (nav) nav->pushViewController(detail, true);
        return;
    }
    // These statuses are tested without regard to error, so a refusal that also arrives as an
    // error still gets its own page instead of an alert.
    if (reply && (reply->status == 201 || reply->status == 202 || reply->status == 203)) {
        auto failed = KXRPRecvFailedResultViewController::create();
        // recv_status is written to this object on the next line, so a reply without packet info
        // needs an empty one.
        failed->redpacket = reply->packetInfo ? reply->packetInfo : KXRedpacketInfo::create();
        failed->redpacket->recv_status = reply->status;
        failed->recv = reply->recv;
        if (nav) nav->pushViewController(failed, true);
        return;
    }
    // Reached by a failed request, a result that holds no reply or a status not handled above.
    alert(error ? error->domain : std::string("请求失败, 请稍后再试"));
}

KXRPPasswordRecvViewController::KXRPPasswordRecvViewController() { pageName = "PageKXRPPasswordRecvViewController"; }

KXRPPasswordRecvViewController::~KXRPPasswordRecvViewController() {
    if (request) request->cancel();
}

void KXRPPasswordRecvViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::rgb255(235, 56, 37));
    setView(v);
    auto background = ui::ImageView::create(v->bounds());
    background->setImage(kitImageWithNamedAutoLayout("t_teling"));
    v->addSubview(background);
    auto caption = redpacket::label(redpacket::scaled({80, 40, 160, 30}), "输入特令", 30, gfx::Color::white(), 1);
    caption->setFont(gfx::Font::boldSystem(30));
    v->addSubview(caption);
    psdTF = ui::TextField::create(redpacket::scaled({37, 90, 246, 77}));
    psdTF->keyboardType = ui::KeyboardType::NumberPad;
    psdTF->clearButtonMode = ui::TextFieldViewMode::WhileEditing;
    psdTF->font = gfx::Font::boldSystem(40);
    psdTF->returnKeyType = ui::ReturnKeyType::Done;
    psdTF->textAlignment = gfx::TextAlignment::Center;
    // Same frame as the field and added before it, so the picture lies behind the digits.
    auto inputBack = ui::ImageView::create(psdTF->frame());
    inputBack->setImage(gfx::imageNamed("t_teling_input").stretchable(50, 0));
    v->addSubview(inputBack);
    psdTF->delegate = weakSelf<KXRPPasswordRecvViewController>();
    psdTF->testId = "redpacket.password";
    v->addSubview(psdTF);
    recvBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    recvBtn->setFrame(redpacket::scaled({37, 190, 246, 42}));
    recvBtn->setTitleForState("芝麻开门", ui::ControlStateBit::Normal);
    recvBtn->setTitleColorForState(gfx::Color::rgb255(113, 0, 0), ui::ControlStateBit::Normal);
    recvBtn->setFont(gfx::Font::boldSystem(18));
    redpacket::setBackgrounds(*recvBtn, "t_teling_btn", "t_teling_btn_d", 20);
    // Disabled until the first character goes in; textFieldShouldChangeCharactersInRange enables
    // it.
    recvBtn->setEnabled(false);
    auto weak = weakSelf<KXRPPasswordRecvViewController>();
    recvBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->recvRedpacket();
    });
    v->addSubview(recvBtn);
    auto tap = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->view()->endEditing(true);
    });
    // The tap closes the keyboard without swallowing the touch, so a tap on recvBtn still presses
    // the button.
    tap->cancelsTouchesInView = false;
    v->addGestureRecognizer(tap);
}

void KXRPPasswordRecvViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("红包特令");
    isLoading = false;
}

void KXRPPasswordRecvViewController::viewWillAppear(bool animated) {
    KXMallViewBaseController::viewWillAppear(animated);
    // Runs on coming back from a result page too, so the password is typed afresh each time.
    psdTF->setText("");
    psdTF->becomeFirstResponder();
}

bool KXRPPasswordRecvViewController::textFieldShouldChangeCharactersInRange(ui::TextField& field, ui::TextRange,
                                                                            const std::string& replacement) {
    // The length is that of the text before the edit. Typing is accepted at 7 and refused at 8; a
    // deletion at 1 empties the field, so the button is disabled, while deleting one character at
    // 2 leaves it enabled.
    const size_t length = fnd::u16len(field.text());
    if (replacement.empty()) {
        if (length <= 1) recvBtn->setEnabled(false);
        return true;
    }
    recvBtn->setEnabled(true);
    return length < 8;
}

void KXRPPasswordRecvViewController::recvRedpacket() {
    // viewWillAppear empties the field without touching recvBtn, so the text is checked here again
    // before a request is made.
    if (psdTF->text().empty() || isLoading) return;
    request = KXRecvRedpacketReq::create();
    request->luck_password = psdTF->text();
    auto weak = weakSelf<KXRPPasswordRecvViewController>();
    sendBusy(
        request, self(),
        [weak](bool busy) {
            if (auto self = weak.lock()) self->isLoading = busy;
        },
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            // The page knows the password alone, so it passes no packet and the one from the reply
            // is used.
            if (auto self = weak.lock()) redpacket::routeReceive(*self, r, e, nullptr, nullptr);
        });
}

KXRecvRetpacketViewController::~KXRecvRetpacketViewController() {
    if (request) request->cancel();
}

void KXRecvRetpacketViewController::loadView() {
    scrollView = redpacket::creamScrollPage(*this);
    nameLab = redpacket::label(redpacket::scaled({15, 24, 290, 26}), "", 18, gfx::Color::whiteLevel(0.2), 1);
    scrollView->addSubview(nameLab);
    descLab = redpacket::label(redpacket::scaled({30, 60, 260, 40}), "", 15, gfx::Color::whiteLevel(0.4), 1);
    descLab->setNumberOfLines(0);
    scrollView->addSubview(descLab);
    redpacketView = ui::ImageView::create(redpacket::scaled({85, 110, 150, 190}));
    scrollView->addSubview(redpacketView);
    // Gets its frame in viewDidLoad, once the position of the packet picture is known.
    recvBtn = ui::Button::createWithType(ui::ButtonType::Custom);
    recvBtn->testId = "redpacket.open";
    auto weak = weakSelf<KXRecvRetpacketViewController>();
    recvBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->recvRedpacket();
    });
    scrollView->addSubview(recvBtn);
    // The footer belongs to the page's view, not to scrollView, so it stays at the bottom while
    // the content scrolls.
    const auto page = view()->bounds();
    footerView = ui::ImageView::create(
        gfx::Rect{0, page.height() - 60 * MainScreen::factor(), page.width(), 60 * MainScreen::factor()});
    view()->addSubview(footerView);
}

void KXRecvRetpacketViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("领取红包");
    // The packet has to be set before the view loads; a null one leaves both lines blank.
    nameLab->setText(redpacket ? redpacket->title.value_or("") : "");
    descLab->setText(redpacket ? redpacket->greetings.value_or("") : "");
    footerView->setImage(kitImageWithNamedAutoLayout("t_index_bottom"));
    // The greeting whole, over as many lines as it takes.
    const double textHeight = descLab->sizeThatFits(descLab->frame().size).height;
    auto d = descLab->frame();
    // The label keeps at least its design height, but the picture follows the text itself. At a
    // factor of 1, text 18 high leaves the label at 40 and puts the picture at 60 + 18 + 30 = 108;
    // text 90 high makes the label 90 high and starts the picture at 180.
    descLab->setFrame({d.x(), d.y(), d.width(), std::max(d.height(), std::ceil(textHeight))});
    auto f = redpacketView->frame();
    redpacketView->setFrame({f.x(), descLab->frame().y() + textHeight + 30, f.width(), f.height()});
    redpacketView->setImage(gfx::imageNamed("t_chai_hb"));
    // Tapping the closed packet opens it.
    recvBtn->setFrame(redpacketView->frame());
}

void KXRecvRetpacketViewController::recvRedpacket() {
    // One receive at a time: a second tap while one is on its way does nothing.
    if (isLoading || !redpacket) return;
    request = KXRecvRedpacketReq::create();
    request->code = redpacket->receive_code.value_or("");
    auto weak = weakSelf<KXRecvRetpacketViewController>();
    sendBusy(
        request, self(),
        [weak](bool busy) {
            if (auto self = weak.lock()) self->isLoading = busy;
        },
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            auto self = weak.lock();
            if (!self) return;
            // Copied out first, so the lambda holds the callback itself and not the page. It is
            // called with true on the success path alone, where routeReceive runs beforeDetail.
            auto callback = self->redpacketRecvCallback;
            redpacket::routeReceive(*self, r, e, self->redpacket, [callback] {
                if (callback) callback(true);
            });
        });
}

void KXRPRecvFailedResultViewController::loadView() {
    contentView = redpacket::creamScrollPage(*this);
    nameLab = redpacket::label(redpacket::scaled({15, 20, 290, 26}), "", 18, gfx::Color::whiteLevel(0.2), 1);
    contentView->addSubview(nameLab);
    descLab = redpacket::label(redpacket::scaled({30, 52, 260, 40}), "", 15, gfx::Color::whiteLevel(0.4), 1);
    descLab->setNumberOfLines(0);
    contentView->addSubview(descLab);
    timeLab = redpacket::label(redpacket::scaled({15, 100, 290, 18}), "", 12, gfx::Color::whiteLevel(0.6), 1);
    contentView->addSubview(timeLab);
    redpacketView = ui::ImageView::create(redpacket::scaled({85, 128, 150, 190}));
    redpacketView->setImage(gfx::imageNamed("t_chai_hb"));
    contentView->addSubview(redpacketView);
    errMsgLab = redpacket::label(redpacket::scaled({15, 330, 290, 40}), "", 15, gfx::Color::rgb255(235, 56, 37), 1);
    errMsgLab->setNumberOfLines(2);
    errMsgLab->testId = "redpacket.failed";
    contentView->addSubview(errMsgLab);
    // Created untitled and hidden; updateView gives it a title and shows it for 201 and 203.
    checkBtn = redpacket::imageButton(redpacket::scaled({30, 380, 260, 42}), "", "t_info_btn1", "t_info_btn1_d", 20);
    checkBtn->setHidden(true);
    checkBtn->testId = "redpacket.check";
    auto weak = weakSelf<KXRPRecvFailedResultViewController>();
    checkBtn->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self || !self->redpacket) return;
        // The status is read at the time of the tap and matches the two cases in which updateView
        // shows the button.
        if (self->redpacket->recv_status == 201) self->checkList();
        if (self->redpacket->recv_status == 203) self->checkDetail();
    });
    contentView->addSubview(checkBtn);
}

void KXRPRecvFailedResultViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("红包详情");
    updateView();
}

// Stacks the page from top to bottom. A frame is derived from the one above it, so the order of
// the steps matters: a step taken early would work from an old position. At a factor of 1 with a
// greeting 18 high, the time line lands at 80, the picture at 108, the message at 310 and the
// button at 360.
void KXRPRecvFailedResultViewController::updateView() {
    auto b = view()->bounds();
    const double f = MainScreen::factor();
    if (b.height() <= 504) contentView->setContentSize({b.width(), 504 * f});
    nameLab->setText(redpacket ? redpacket->title.value_or("") : "");
    descLab->setText(redpacket ? redpacket->greetings.value_or("") : "");
    // The greeting whole, over as many lines as it takes.
    const double textHeight = std::ceil(descLab->sizeThatFits(descLab->frame().size).height);
    auto d = descLab->frame();
    descLab->setFrame({d.x(), d.y(), d.width(), textHeight});
    timeLab->setText(redpacket ? redpacket->created.value_or("") : "");
    auto t = timeLab->frame();
    timeLab->setFrame({t.x(), descLab->frame().maxY() + 10, t.width(), t.height()});
    auto r = redpacketView->frame();
    redpacketView->setFrame({r.x(), timeLab->frame().maxY() + 10, r.width(), r.height()});
    auto e = errMsgLab->frame();
    errMsgLab->setFrame({e.x(), redpacketView->frame().maxY() + 12, e.width(), e.height()});
    // Without a packet the status is 0, which matches no case: the picture keeps its first image,
    // the message stays empty and the button hidden.
    const int64_t status = redpacket ? redpacket->recv_status : 0;
    checkBtn->setHidden(true);
    if (status == 201) {
        redpacketView->setImage(gfx::imageNamed("t_hongbao_over2"));
        errMsgLab->setText("来晚了,红包已被抢完...");
        checkBtn->setHidden(false);
        checkBtn->setTitleForState("查看领取详情", ui::ControlStateBit::Normal);
    } else if (status == 202) {
        redpacketView->setImage(gfx::imageNamed("t_hongbao_overdate"));
        errMsgLab->setText("来晚了,红包已过期...");
    } else if (status == 203) {
        redpacketView->setImage(gfx::imageNamed("t_hongbao_over"));
        errMsgLab->setText("你已经领过一次啦,把机会留给其他小伙伴吧!");
        checkBtn->setHidden(false);
        checkBtn->setTitleForState("查看红包详情", ui::ControlStateBit::Normal);
    }
    auto c = checkBtn->frame();
    checkBtn->setFrame({c.x(), errMsgLab->frame().maxY() + 10, c.width(), c.height()});
    // A greeting of several lines pushes the button down: the page scrolls to it.
    const double bottom = (checkBtn->isHidden() ? errMsgLab->frame().maxY() : checkBtn->frame().maxY()) + 15;
    if (contentView->contentSize().height < bottom) contentView->setContentSize({b.width(), bottom});
}

void KXRPRecvFailedResultViewController::checkList() {
    auto list = KXRPOtherListViewController::create();
    // Takes the packet's code, not the receive_code used for receiving it. Without a packet the
    // list page gets an empty string.
    list->redpacketCode = redpacket ? redpacket->code.value_or("") : "";
    if (auto nav = navigationController()) nav->pushViewController(list, true);
}

// Status 203 leads to the same receiver list as 201; the button differs in its title alone.
void KXRPRecvFailedResultViewController::checkDetail() { checkList(); }

KXRedpacketDetailViewController::~KXRedpacketDetailViewController() {
    if (getDetailReq) getDetailReq->cancel();
}

void KXRedpacketDetailViewController::loadView() {
    contentView = redpacket::creamScrollPage(*this);
    nameLab = redpacket::label(redpacket::scaled({15, 18, 290, 26}), "", 18, gfx::Color::whiteLevel(0.2), 1);
    contentView->addSubview(nameLab);
    descLab = redpacket::label(redpacket::scaled({30, 50, 260, 40}), "", 15, gfx::Color::whiteLevel(0.4), 1);
    descLab->setNumberOfLines(0);
    contentView->addSubview(descLab);
    timeLab = redpacket::label(redpacket::scaled({15, 96, 290, 18}), "", 12, gfx::Color::whiteLevel(0.6), 1);
    contentView->addSubview(timeLab);
    redpacketView = ui::ImageView::create(redpacket::scaled({70, 124, 180, 110}));
    redpacketView->setImage(gfx::imageNamed("t_hongbao_open"));
    contentView->addSubview(redpacketView);
    // Lies over the packet picture; updateView centres it there again after the picture has moved.
    pointLab = redpacket::label(redpacket::scaled({70, 160, 180, 40}), "0", 34, gfx::Color::rgb255(253, 236, 53), 1);
    pointLab->setFont(gfx::Font::boldSystem(34));
    pointLab->testId = "redpacket.points";
    contentView->addSubview(pointLab);
    auto weak = weakSelf<KXRedpacketDetailViewController>();
    // Builds a button and binds it to a member function through its pointer. The y of 0 is
    // provisional, as updateView stacks the buttons. The lambda captures locals by reference, so
    // it must not outlive loadView; the button action copies what it needs.
    auto make = [&](const char* title, const char* normal, const char* pressed,
                    void (KXRedpacketDetailViewController::*a)()) {
        auto b = redpacket::imageButton(redpacket::scaled({30, 0, 260, 42}), title, normal, pressed, 20);
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, a](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*a)();
        });
        contentView->addSubview(b);
        return b;
    };
    returnBtn = make("回赠一个", "t_info_btn1", "t_info_btn1_d", &KXRedpacketDetailViewController::returnNewRedpacket);
    shareBtn = make("分享给朋友", "t_info_btn2", "t_info_btn2_d", &KXRedpacketDetailViewController::shareToFriends);
    sendBtn = make("我也发红包", "t_info_btn3", "t_info_btn3_d", &KXRedpacketDetailViewController::sendRedpacket);
}

void KXRedpacketDetailViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("红包详情");
    // Only a page reached by receiving gets the button that leads back to the home page.
    if (isRecvPacket) {
        auto done = ui::Button::createWithType(ui::ButtonType::Custom);
        done->setFrame({0, 0, 45, 30});
        done->setTitleForState("完成", ui::ControlStateBit::Normal);
        done->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
        done->setFont(gfx::Font::system(16));
        auto weak = weakSelf<KXRedpacketDetailViewController>();
        done->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->completeAction();
        });
        navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(done));
    }
    // Shows what is known already; the fetch runs afterwards and calls updateView again with the
    // reply.
    updateView();
    if (!recv) loadRedpacketDetail();
}

// Runs on loading and again after a successful fetch, so positions are worked out afresh from the
// greeting's fixed top. At a factor of 1 with a greeting 18 high, the time line is at 82, the
// picture spans 110 to 220, the points start at 165 - 20 = 145, the buttons at 240, 294 and 348,
// and the content is 405 high.
void KXRedpacketDetailViewController::updateView() {
    nameLab->setText(redpacket ? redpacket->title.value_or("") : "");
    descLab->setText(redpacket ? redpacket->greetings.value_or("") : "");
    // Shows 0 until the user's own share has been found.
    pointLab->setText(std::to_string(recv ? recv->total_amount : 0));
    timeLab->setText(redpacket ? redpacket->created.value_or("") : "");
    // The greeting whole, over as many lines as it takes.
    const double textHeight = std::ceil(descLab->sizeThatFits(descLab->frame().size).height);
    auto d = descLab->frame();
    descLab->setFrame({d.x(), d.y(), d.width(), textHeight});
    auto t = timeLab->frame();
    timeLab->setFrame({t.x(), d.y() + textHeight + 14, t.width(), t.height()});
    auto r = redpacketView->frame();
    redpacketView->setFrame({r.x(), timeLab->frame().maxY() + 10, r.width(), r.height()});
    auto p = pointLab->frame();
    pointLab->setFrame({p.x(), redpacketView->frame().midY() - p.height() / 2, p.width(), p.height()});
    double y = redpacketView->frame().maxY() + 20;
    for (auto& b : {returnBtn, shareBtn, sendBtn}) {
        auto f = b->frame();
        b->setFrame({f.x(), y, f.width(), f.height()});
        y = b->frame().maxY() + 12;
    }
    contentView->setContentSize({view()->bounds().width(), sendBtn->frame().maxY() + 15});
}

void KXRedpacketDetailViewController::loadRedpacketDetail() {
    // Without a code there is nothing to ask for, and the page stays as updateView left it.
    if (!redpacket || !fnd::hasLength(redpacket->code)) return;
    // An earlier request is cancelled before its member is overwritten, since the destructor can
    // reach just the latest one.
    if (getDetailReq) getDetailReq->cancel();
    getDetailReq = KXGetRedpacketDetailReq::create();
    getDetailReq->code = redpacket->code;
    auto weak = weakSelf<KXRedpacketDetailViewController>();
    sendBusy(
        getDetailReq, self(), [](bool) {},
        [weak](const RequestResult& r, const std::optional<fnd::Error>& e) {
            if (auto self = weak.lock()) self->updateGetRedDetailResult(r, e);
        });
}

void KXRedpacketDetailViewController::updateGetRedDetailResult(const RequestResult& result,
                                                               const std::optional<fnd::Error>& error) {
    auto reply = result.as<KXGetRedpacketDetailResp>();
    if (error || !reply) {
        redpacket::alert(error ? error->domain : std::string("请求失败, 请稍后再试"));
        return;
    }
    // A reply without packet info leaves the packet the page already has.
    if (reply->redpacket) redpacket = reply->redpacket;
    auto user = KXUserInfo::getUserInfo();
    const std::string mine = user ? user->mobilePhone.value_or("") : "";
    // The user's share is the entry whose phone number equals the stored one; among several the
    // last one wins, and with no match recv keeps its value.
    for (const auto& r : reply->recvList)
        if (r->phone_mob && *r->phone_mob == mine) recv = r;
    updateView();
}

// Opens the send form with the sender of this packet as the receiver. Without a phone number
// nothing happens.
void KXRedpacketDetailViewController::returnNewRedpacket() {
    if (!redpacket || !fnd::hasLength(redpacket->phone_mob)) return;
    auto form = KXRedPacketNormalSendViewController::create();
    form->mob_phone = redpacket->phone_mob;
    form->name = redpacket->send_user_name;
    if (auto nav = navigationController()) nav->pushViewController(form, true);
}

void KXRedpacketDetailViewController::shareToFriends() {
    if (isShare) return;
    // Set before the timer starts, so a second tap during the delay is ignored.
    isShare = true;
    auto weak = weakSelf<KXRedpacketDetailViewController>();
    fnd::Timer::scheduled(0.1, false, [weak](fnd::Timer&) {
        auto self = weak.lock();
        if (!self) return;
        auto window = MainScreen::keyWindow();
        // The picture shows the whole window when there is a key window, and otherwise just this
        // page's view.
        redpacket::sharePicture(window ? window->snapshotImage(2) : self->view()->snapshotImage(2),
                                std::weak_ptr<sdk::ShareServiceDelegate>(self));
    });
}

// Goes back to the red-packet home instead of opening a form; completeAction takes the same way.
void KXRedpacketDetailViewController::sendRedpacket() { redpacket::popToHome(navigationController().get()); }

void KXRedpacketDetailViewController::completeAction() { redpacket::popToHome(navigationController().get()); }
