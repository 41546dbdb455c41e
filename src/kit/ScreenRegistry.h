#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"

namespace ui {
class ViewController;
}

// How a feature opens a screen owned by a feature declared above it (or not built yet) without
// including it: the owning feature registers a maker under the screen's name at start
// (`registerXxxScreens()` in its folder, called by the shell), and the opener asks for it by name
// with the values the screen needs. A screen whose feature has not landed is registered as a
// placeholder of the same class name, so nothing changes for the openers when it lands.
class ScreenRegistry {
public:
    using Maker = std::function<std::shared_ptr<ui::ViewController>(const fnd::Value& params)>;

    static ScreenRegistry& shared();

    // A later registration under the same name replaces the earlier one.
    void add(const std::string& name, Maker maker);
    bool has(const std::string& name) const;
    // The screen made with `params` (an object); nullptr when nothing is registered under the name.
    std::shared_ptr<ui::ViewController> make(const std::string& name,
                                             const fnd::Value& params = fnd::Value::object()) const;
    // Forgets every registration (tests).
    void reset();

    // A maker of a screen that needs no values but the title ("title", when given).
    template <class Screen>
    static Maker plain() {
        return [](const fnd::Value& params) {
            auto screen = Screen::create();
            applyTitle(*screen, params);
            return screen;
        };
    }
    // A value that may be absent, as null when it is.
    static fnd::Value orNull(const std::optional<std::string>& text) { return text ? fnd::Value(*text) : fnd::Value(); }
    // Gives the screen the title "title" of params when the opener named one.
    static void applyTitle(ui::ViewController& screen, const fnd::Value& params);

private:
    std::map<std::string, Maker> makers_;
};
