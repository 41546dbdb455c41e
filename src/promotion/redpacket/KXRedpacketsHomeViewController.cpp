/*
 * Builds the red-packet landing page: a top picture, a slogan and three buttons that lead to the
 * lucky-packet form, the friend picker and the password entry page. A fourth button in the
 * navigation bar opens the packet records. loadView lays everything out in scaled design
 * coordinates inside a scroll view, and viewDidLoad then sets the title and the bar button and
 * marks the page as opened in the user defaults. Each button reaches its action through a weak
 * pointer, and each action pushes a new controller onto the current navigation stack.
 */
#include "promotion/KXRedpacketsHomeViewController.h"

#include "core/Constants.h"
#include "kit/MainScreen.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "promotion/redpacket/KXLuckPacketCreateViewController.h"
#include "promotion/redpacket/KXRPPasswordRecvViewController.h"
#include "promotion/redpacket/KXRedpacketRecordViewController.h"
#include "promotion/redpacket/KXSelectContactsViewController.h"
#include "promotion/redpacket/RedpacketUi.h"

KXRedpacketsHomeViewController::KXRedpacketsHomeViewController() { pageName = "PageKXRedpacketsHomeViewController"; }

void KXRedpacketsHomeViewController::loadView() {
    auto screen = MainScreen::bounds();
    // The content below takes the full page height unless h is 416 or less. With a factor of 1, a
    // 480-point screen gives h = 416, so the content is 504 high and scrolls by 88; a 568-point
    // screen gives h = 504 and nothing needs to scroll.
    const double w = screen.width(), h = screen.height() - 64, f = MainScreen::factor();
    auto v = ui::View::create(gfx::Rect{0, 0, w, h});
    v->setBackgroundColor(gfx::Color::rgb255(255, 253, 244));
    setView(v);
    scrollView = ui::ScrollView::create(gfx::Rect{0, 0, w, h});
    scrollView->testId = "redpacket.home";
    v->addSubview(scrollView);
    // Short screens scroll over the whole design.
    contentView = ui::View::create(gfx::Rect{0, 0, w, h <= 416 ? f * 504 : h});
    scrollView->addSubview(contentView);
    // The scroll range comes from the content view's frame, so a change to that height needs no
    // second edit here.
    scrollView->setContentSize(contentView->frame().size);

    auto top = ui::ImageView::create(gfx::imageNamed("redpacket_home_top"));
    top->setFrame(redpacket::scaled({0, 0, 320, 210}));
    contentView->addSubview(top);
    auto slogan = redpacket::label(redpacket::scaled({20, 150, 280, 24}), "现金券红包，把好运分享给朋友", 16,
                                   gfx::Color::rgb255(253, 236, 53), 1);
    contentView->addSubview(slogan);

    auto weak = weakSelf<KXRedpacketsHomeViewController>();
    // This helper captures locals by reference, which is fine because it runs only inside
    // loadView. The action stored in the button outlives the call, so it copies the weak pointer
    // and the member pointer instead. A strong pointer there would form a cycle, since the page
    // owns the button.
    auto make = [&](double y, const char* title, const char* id, void (KXRedpacketsHomeViewController::*action)()) {
        auto b = redpacket::imageButton(redpacket::scaled({30, y, 260, 46}), title, "redpacket_index_btn.png",
                                        "redpacket_index_btn_d.png", 22);
        b->testId = id;
        b->addAction(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) ((*self).*action)();
        });
        contentView->addSubview(b);
        return b;
    };
    luckPacketBtn = make(240, "发特令红包", "redpacket.luck", &KXRedpacketsHomeViewController::luckBtnAction);
    normalPacketBtn =
        make(306, "给朋友发红包", "redpacket.normal", &KXRedpacketsHomeViewController::sendNormalRedpacket);
    tokenPacketBtn = make(372, "输入红包特令", "redpacket.token", &KXRedpacketsHomeViewController::orderPacketAction);
    auto note = redpacket::label(redpacket::scaled({20, 436, 280, 20}), "收到的红包将存入您的现金券帐户余额", 12,
                                 gfx::Color::whiteLevel(0.6), 1);
    contentView->addSubview(note);
}

void KXRedpacketsHomeViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    // A title may already be set by the screen registry's factory before the view loads, so the
    // default fills in only an empty one.
    if (title().empty()) setTitle("现金券红包");
    auto records = ui::Button::createWithType(ui::ButtonType::Custom);
    records->setFrame({0, 0, 60, 30});
    records->setTitleForState("我的红包", ui::ControlStateBit::Normal);
    records->setTitleColorForState(gfx::Color::black(), ui::ControlStateBit::Normal);
    records->setFont(gfx::Font::system(14));
    auto weak = weakSelf<KXRedpacketsHomeViewController>();
    records->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->packetListAction();
    });
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(records));
    // Once opened, the mine tab's red-packet dot follows the count of new packets only.
    auto& defaults = fnd::UserDefaults::standard();
    defaults.setBool(kIsShowRedpacket, true);
    defaults.synchronize();
}

void KXRedpacketsHomeViewController::luckBtnAction() {
    // Without a navigation controller the tap does nothing; the other three actions follow the
    // same rule.
    if (auto nav = navigationController()) nav->pushViewController(KXLuckPacketCreateViewController::create(), true);
}

void KXRedpacketsHomeViewController::sendNormalRedpacket() {
    if (auto nav = navigationController()) nav->pushViewController(KXSelectContactsViewController::create(), true);
}

void KXRedpacketsHomeViewController::orderPacketAction() {
    if (auto nav = navigationController()) nav->pushViewController(KXRPPasswordRecvViewController::create(), true);
}

void KXRedpacketsHomeViewController::packetListAction() {
    if (auto nav = navigationController()) nav->pushViewController(KXRedpacketRecordViewController::create(), true);
}
