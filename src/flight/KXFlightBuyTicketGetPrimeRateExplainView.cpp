/*
 * Builds a full-screen popup that shows an HTML text over a dimmed background. The factory stacks
 * a dark content view, a web view and a close button, and returns the popup without adding it to a
 * parent, so the caller has to do that. A tap on the button takes the popup off its parent again.
 */
#include "flight/KXFlightBuyTicketGetPrimeRateExplainView.h"

#include "kit/MainScreen.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/WebView.h"

KXFlightBuyTicketGetPrimeRateExplainView::KXFlightBuyTicketGetPrimeRateExplainView() : ui::View(MainScreen::bounds()) {}

std::shared_ptr<KXFlightBuyTicketGetPrimeRateExplainView> KXFlightBuyTicketGetPrimeRateExplainView::initWithHTMLstring(
    const std::string& html) {
    auto popup = std::make_shared<KXFlightBuyTicketGetPrimeRateExplainView>();
    auto screen = MainScreen::bounds();
    const double f = MainScreen::factor();
    popup->setBackgroundColor(gfx::Color::clear());
    popup->contentView = ui::View::create(screen);
    popup->contentView->setBackgroundColor(gfx::Color::black().withAlpha(0.8));
    popup->addSubview(popup->contentView);
    popup->webV = ui::WebView::create(gfx::Rect{0, 80, screen.width(), screen.height() - 80});
    popup->webV->setBackgroundColor(gfx::Color::clear());
    // Together with the clear background this lets the dark layer show behind the page.
    popup->webV->opaque = false;
    popup->webV->loadHTMLString(html);
    popup->contentView->addSubview(popup->webV);
    auto close = ui::Button::createWithType(ui::ButtonType::Custom);
    close->setFrame(gfx::Rect{295 * f, 30, 20 * f, 20 * f});
    close->setBackgroundImageForState(gfx::imageNamed("btn_closeicon"), ui::ControlStateBit::Normal);
    close->testId = "fare-note-close";
    // The popup owns the button through contentView, so a strong capture here would form a cycle
    // and keep both alive.
    std::weak_ptr<KXFlightBuyTicketGetPrimeRateExplainView> weak = popup;
    close->addAction(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->closeBtnDidClicked();
    });
    popup->contentView->addSubview(close);
    return popup;
}

void KXFlightBuyTicketGetPrimeRateExplainView::closeBtnDidClicked() { removeFromSuperview(); }
