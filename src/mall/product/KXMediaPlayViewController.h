#pragma once
#include <memory>
#include <string>

#include "platform/ui/MoviePlayerViewController.h"

// The full-screen player of a product's video: plays at once and closes itself when the clip ends
// (or cannot be played, or the member closes it).
class KXMediaPlayViewController : public ui::MoviePlayerViewController {
public:
    explicit KXMediaPlayViewController(std::string contentURL) : ui::MoviePlayerViewController(std::move(contentURL)) {}
    static std::shared_ptr<KXMediaPlayViewController> initWithContentURL(const std::string& url) {
        return std::make_shared<KXMediaPlayViewController>(url);
    }
    void viewDidLoad() override;
};
