/*
 * Checks a registry that maps a screen's name to a function making it. An unknown name gives null,
 * values passed to make reach the maker, and adding a name again replaces its maker.
 */
#include "kit/ScreenRegistry.h"

#include <gtest/gtest.h>

#include "platform/ui/ViewController.h"

namespace {
class NamedScreen : public ui::ViewController {
public:
    explicit NamedScreen(std::string id) : id(std::move(id)) {}
    std::string id;
};
}  // namespace

TEST(ScreenRegistryTest, MakesTheRegisteredScreenWithItsValuesAndLetsALaterOneReplaceIt) {
    auto& registry = ScreenRegistry::shared();
    // The registry is one shared object, so it is emptied here and again at the end; otherwise
    // names could pass from one test to another.
    registry.reset();
    EXPECT_FALSE(registry.has("flower.detail"));
    EXPECT_EQ(registry.make("flower.detail"), nullptr);

    registry.add("flower.detail", [](const fnd::Value& p) {
        // The fallback "none" shows in the id when productId is absent, which is how the bare
        // string below is seen to arrive without it.
        return std::make_shared<NamedScreen>("placeholder " + p.value("productId", std::string("none")));
    });
    auto first = std::dynamic_pointer_cast<NamedScreen>(registry.make("flower.detail", {{"productId", "F12"}}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->id, "placeholder F12");
    // Values that are not an object reach the maker as an empty object.
    auto bare = std::dynamic_pointer_cast<NamedScreen>(registry.make("flower.detail", fnd::Value("F12")));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->id, "placeholder none");

    // The feature that lands replaces its placeholder under the same name.
    registry.add("flower.detail", [](const fnd::Value& p) { return std::make_shared<NamedScreen>("real"); });
    auto real = std::dynamic_pointer_cast<NamedScreen>(registry.make("flower.detail"));
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->id, "real");

    registry.reset();
    EXPECT_FALSE(registry.has("flower.detail"));
}
