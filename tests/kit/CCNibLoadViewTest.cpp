/*
 * Checks that a view is loaded from an interface file, found by the class's own name or by a given
 * one, and that it is returned only when the file's first object is of the requested class.
 */
#include <gtest/gtest.h>

#include "kit/CCNibLoadView.h"

namespace {
class NibProbeView : public CCNibLoadView {
public:
    static std::shared_ptr<NibProbeView> create() { return std::make_shared<NibProbeView>(); }
};
}  // namespace

TEST(CCNibLoadView, TheFirstObjectOfTheFileNamedLikeTheClass) {
    // The file is defined by a function that builds its list, not by a ready list, so two loads
    // can give two different objects.
    InterfaceFile::define("NibProbeView", [] {
        auto first = NibProbeView::create();
        first->tag = 7;
        return std::vector<std::shared_ptr<ui::View>>{first, ui::View::create()};
    });
    auto view = CCNibLoadView::instanciate<NibProbeView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->tag, 7);
    EXPECT_NE(CCNibLoadView::instanciate<NibProbeView>(), view);  // made afresh each time

    // Another class first, an empty file, no file: nothing.
    InterfaceFile::define("OtherFirst", [] {
        return std::vector<std::shared_ptr<ui::View>>{ui::View::create(), NibProbeView::create()};
    });
    InterfaceFile::define("Empty", [] { return std::vector<std::shared_ptr<ui::View>>{}; });
    EXPECT_FALSE(CCNibLoadView::instanciateWithNibName<NibProbeView>("OtherFirst"));
    EXPECT_FALSE(CCNibLoadView::instanciateWithNibName<NibProbeView>("Empty"));
    EXPECT_FALSE(CCNibLoadView::instanciateWithNibName<NibProbeView>("NoSuchFile"));
    // The same file that gave nothing for NibProbeView works here, because its first object is a
    // plain ui::View.
    EXPECT_TRUE(CCNibLoadView::instanciateWithNibName<ui::View>("OtherFirst"));
}
