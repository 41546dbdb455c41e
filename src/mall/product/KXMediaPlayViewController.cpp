#include "mall/product/KXMediaPlayViewController.h"

#include "platform/foundation/NotificationCenter.h"

void KXMediaPlayViewController::viewDidLoad() {
    ui::MoviePlayerViewController::viewDidLoad();
    std::weak_ptr<KXMediaPlayViewController> weak =
        std::static_pointer_cast<KXMediaPlayViewController>(shared_from_this());
    fnd::NotificationCenter::defaultCenter().addObserver(
        shared_from_this(), ui::kMoviePlayerPlaybackDidFinishNotification, [weak](const fnd::Notification& n) {
            auto self = weak.lock();
            if (!self || n.object.get() != static_cast<void*>(self->moviePlayer().get())) return;
            self->dismissViewController(true);
        });
    moviePlayer()->play();
}
