#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ca/AnimValue.h"

namespace ca {
class Layer;
}

namespace ui {

// The open View::animate block: view setters report their changes here and
// get explicit layer animations that share one completion.
class ViewAnimation {
public:
    // The innermost open block, or null (also while animations are disabled).
    static ViewAnimation* current();
    static void run(double duration, double delay, int options, const std::function<void()>& changes,
                    std::function<void(bool)> completion);
    static bool& enabled();

    // Animates key on layer from `from` (or its presentation value) to `to`.
    void record(ca::Layer& layer, const std::string& key, const ca::AnimValue& from, const ca::AnimValue& to);

private:
    struct Group;
    ViewAnimation(double duration, double delay, int options, std::shared_ptr<Group> group)
        : duration_(duration), delay_(delay), options_(options), group_(std::move(group)) {}
    double duration_;
    double delay_;
    int options_;
    std::shared_ptr<Group> group_;
};

}  // namespace ui
