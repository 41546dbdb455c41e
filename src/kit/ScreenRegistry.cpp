/*
 * Keeps one shared map from screen names to makers, which features fill and openers query.
 */
#include "kit/ScreenRegistry.h"

#include "platform/ui/ViewController.h"

ScreenRegistry& ScreenRegistry::shared() {
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(const std::string& name, Maker maker) { makers_[name] = std::move(maker); }

bool ScreenRegistry::has(const std::string& name) const { return makers_.count(name) != 0; }

std::shared_ptr<ui::ViewController> ScreenRegistry::make(const std::string& name, const fnd::Value& params) const {
    auto it = makers_.find(name);
    // An empty maker can be stored, and calling it would throw, so it counts as missing here
    // although has() reports the name.
    if (it == makers_.end() || !it->second) return nullptr;
    // Makers receive an object even when the caller passed null or another kind of value.
    return it->second(params.is_object() ? params : fnd::Value::object());
}

void ScreenRegistry::reset() { makers_.clear(); }

void ScreenRegistry::applyTitle(ui::ViewController& screen, const fnd::Value& params) {
    auto it = params.find("title");
    if (it != params.end() && it->is_string()) screen.setTitle(it->get<std::string>());
}
