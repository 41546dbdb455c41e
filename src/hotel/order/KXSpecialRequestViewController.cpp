/*
 * Lets the member type a free text and hands it back to whoever opened the page. viewDidLoad
 * builds the text field and the navigation bar button, a tap on the button runs complete(), and
 * complete() tells the delegate before it pops the page. The starting text is read from content
 * once, while the view loads, so content has to be set before that.
 */
#include "hotel/order/KXSpecialRequestViewController.h"

#include "kit/MainScreen.h"
#include "kit/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

KXSpecialRequestViewController::KXSpecialRequestViewController() { pageName = "PageKXSpecialRequestViewController"; }

void KXSpecialRequestViewController::viewDidLoad() {
    KXHotelViewBaseController::viewDidLoad();
    setTitle(localizedString("special_request"));
    auto v = view();
    v->setBackgroundColor(gfx::Color::white());
    textView = ui::TextView::create(gfx::Rect{10, 20, v->bounds().width() - 20, 200});
    textView->font = gfx::Font::system(15);
    textView->textColor = gfx::Color::black();
    textView->setBackgroundColor(gfx::Color::clear());
    textView->testId = "hotel.special.text";
    if (content) textView->setText(*content);
    v->addSubview(textView);
    auto done = ui::Button::createWithType(ui::ButtonType::Custom);
    done->setFrame({0, 0, 48, 30});
    done->setTitleForState(std::string("完成"), ui::ControlStateBit::Normal);
    done->setTitleColorForState(navBarTitleColor().value_or(gfx::Color::white()), ui::ControlStateBit::Normal);
    done->testId = "hotel.special.done";
    // The handler holds the controller weakly, because a strong capture would let the button keep
    // its own page alive.
    done->addTarget(
        weakSelf<KXSpecialRequestViewController>(),
        [weak = weakSelf<KXSpecialRequestViewController>()](ui::Control&) {
            if (auto self = weak.lock()) self->complete();
        },
        ui::ControlEvent::TouchUpInside);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::createWithCustomView(done));
    textView->becomeFirstResponder();
}

void KXSpecialRequestViewController::didReceiveMemoryWarning() {
    KXHotelViewBaseController::didReceiveMemoryWarning();
    // The views are dropped only while the page is off screen; a visible one keeps its field.
    if (isViewLoaded() && !view()->window()) {
        textView.reset();
        setView(nullptr);
    }
}

// The delegate is weak: if it is gone the text goes nowhere, but the page still closes. Without a
// field the delegate gets an empty string.
void KXSpecialRequestViewController::complete() {
    if (auto d = delegate.lock()) d->specialInputComplete(textView ? textView->text() : std::string());
    if (auto nav = navigationController()) nav->popViewController(true);
}
