#pragma once
#include <memory>
#include <optional>
#include <string>

#include "hotel/KXHotelViewBaseController.h"
#include "platform/ui/TextView.h"

// Told the special request when the member finishes.
class KXSpecialRequestViewControllerDelegale {
public:
    virtual ~KXSpecialRequestViewControllerDelegale() = default;
    virtual void specialInputComplete(const std::string&) {}
};

// A free-text request for the hotel, sent as the order's remark.
class KXSpecialRequestViewController : public KXHotelViewBaseController {
    FND_CREATE(KXSpecialRequestViewController)
public:
    KXSpecialRequestViewController();
    std::optional<std::string> content;
    std::weak_ptr<KXSpecialRequestViewControllerDelegale> delegate;
    std::shared_ptr<ui::TextView> textView;

    void viewDidLoad() override;
    void didReceiveMemoryWarning() override;
    // "完成": hands the text to the delegate and goes back.
    void complete();
};
