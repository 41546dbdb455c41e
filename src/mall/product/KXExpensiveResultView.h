#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

// A full-screen result notice: an icon, "提交成功" or "提交失败" and a line under it. Stands in
// with what the after-sale form uses until the products' own lands and replaces it.
class KXExpensiveResultView : public ui::View {
    FND_CREATE(KXExpensiveResultView)
public:
    static std::shared_ptr<KXExpensiveResultView> instance();
    KXExpensiveResultView();

    void setSuccess(bool success);
    void setDesc(const std::string& text);
    // Over the key window; after `seconds` (main queue) calls done and goes away. A tap removes it
    // at once; the timed block still runs.
    void showWithDuration(double seconds, std::function<void()> done);

    std::shared_ptr<ui::Label> titleLabel, descLabel;

private:
    std::shared_ptr<ui::ImageView> icon_;
    std::function<void()> done_;
};
