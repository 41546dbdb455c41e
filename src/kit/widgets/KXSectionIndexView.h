#pragma once
#include <memory>
#include <string>

#include "platform/ui/Label.h"

namespace fnd {
class Timer;
}

// The large letter shown mid-screen while a list's section index is
// touched; it fades out about 0.7 s after it is first shown.
class KXSectionIndexView : public ui::Label {
public:
    static std::shared_ptr<KXSectionIndexView> createWithDefault();
    explicit KXSectionIndexView(const gfx::Rect& frame = {});
    ~KXSectionIndexView() override;

    void setText(const std::string& text) override;
    const std::string& preText() const { return preText_; }
    bool hasTimer() const { return timer_ != nullptr; }

    void show();
    void dismiss();
    void updateStatus();

private:
    std::string preText_;
    std::shared_ptr<fnd::Timer> timer_;
};
