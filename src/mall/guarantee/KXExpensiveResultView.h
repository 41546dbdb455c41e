#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The full-window banner of a submission's result ("提交成功" / "提交失败"): shown until tapped, or
// for a time after which its completion runs (even when a tap removed it earlier).
class KXExpensiveResultView : public ui::View {
    FND_CREATE(KXExpensiveResultView)
public:
    explicit KXExpensiveResultView(const gfx::Rect& frame = {});
    static std::shared_ptr<KXExpensiveResultView> instance();

    bool success() const { return success_; }
    void setSuccess(bool success);
    const std::optional<std::string>& desc() const { return desc_; }
    void setDesc(const std::optional<std::string>& desc);
    std::function<void()> dismissCallback;
    std::function<void()> showCompletionHandler;

    std::shared_ptr<ui::View> alertBackground, alertView;
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> resultLab, descLab;

    void show();
    void showWithCallback(std::function<void()> callback);
    void showWithDurationCompletionHanlder(double seconds, std::function<void()> handler);
    void dismiss();

private:
    void addToKeyWindow();
    bool success_ = false;
    std::optional<std::string> desc_;
};
