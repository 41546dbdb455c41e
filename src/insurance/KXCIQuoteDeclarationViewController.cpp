/*
 * Fetches the insurer's declaration and shows it as scrolling text. loadView builds an empty label
 * inside a scroll view, viewDidLoad sends the request, and a good reply reaches showStatement,
 * which sets the text and then sizes both views to fit it. On an error or an unreadable reply the
 * page stays blank.
 */
#include "insurance/KXCIQuoteDeclarationViewController.h"

#include <algorithm>

#include "kit/MainScreen.h"
#include "kit/loading/BusyRequest.h"
#include "platform/gfx/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

KXCIQuoteDeclarationViewController::KXCIQuoteDeclarationViewController() {
    pageName = "PageKXCIQuoteDeclarationViewController";
}

KXCIQuoteDeclarationViewController::~KXCIQuoteDeclarationViewController() {
    // The reply handler captures this, so a call still running is cancelled before the object
    // goes.
    if (request) request->cancel();
}

void KXCIQuoteDeclarationViewController::loadView() {
    auto screen = MainScreen::bounds();
    auto v = ui::View::create(gfx::Rect{0, 0, screen.width(), screen.height() - 64});
    v->setBackgroundColor(gfx::Color::white());
    auto scroll = ui::ScrollView::create(v->bounds());
    scroll->testId = "ci.declarationScroll";
    auto label = ui::Label::create(gfx::Rect{kMargin, kMargin, v->bounds().width() - 2 * kMargin, 0});
    label->setNumberOfLines(0);
    label->setFont(gfx::Font::system(14));
    label->setTextColor(gfx::Color::rgb255(51, 51, 51));
    scroll->addSubview(label);
    v->addSubview(scroll);
    // Both members are weak: the view tree keeps the views alive, so showStatement has to lock
    // them before use.
    scrollView = scroll;
    contentLabel = label;
    setView(v);
}

void KXCIQuoteDeclarationViewController::viewDidLoad() {
    KXMallViewBaseController::viewDidLoad();
    setTitle("投保声明");
    if (!request) request = KXCIGetDeclarationRequest::create();
    sendBusy(request, self<KXCIQuoteDeclarationViewController>(), nullptr,
             [this](const RequestResult& result, const std::optional<fnd::Error>& error) {
                 auto reply = result.as<KXCIGetDeclarationResponse>();
                 if (error || !reply) return;
                 showStatement(reply->statement.value_or(""));
             });
}

void KXCIQuoteDeclarationViewController::showStatement(const std::string& statement) {
    auto label = contentLabel.lock();
    auto scroll = scrollView.lock();
    if (!label || !scroll) return;
    auto frame = label->frame();
    label->setText(statement);
    // The text must be set before it is measured. A 500 pt text gives a content height of 530 with
    // the 15 pt margins; a 3,000 pt one is held to 2,000, giving 2,030.
    double height = std::min(kMaxTextHeight, label->sizeThatFits({frame.width(), kMaxTextHeight}).height);
    label->setFrame({frame.x(), frame.y(), frame.width(), height});
    scroll->setContentSize({view()->bounds().width(), height + 2 * frame.y()});
}
