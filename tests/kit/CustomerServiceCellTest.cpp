/*
 * Taps a customer service row at set points, with the QQ service installed and not, and compares
 * the types its delegate receives with a list per case.
 */
#include "kit/KXCustomerServiceCell.h"
#include "platform/services/LaunchServices.h"
#include "platform/ui/Button.h"
#include "support/AppTestEnv.h"

namespace {
struct Recorder : KXCustomerServiceCellDelegate {
    std::vector<int> types;
    void didConnectCustomerServiceWithTpye(int32_t t) override { types.push_back(t); }
};
}  // namespace

TEST_F(AppTestEnv, CustomerServiceRowOffersOnlineServiceOnlyWithQQ) {
    struct Case {
        bool qq;
        std::vector<double> taps;  // x of taps on the row
        std::vector<int> reported;
    };
    // Without QQ both taps report 2. With it three taps give only the two reports 1 and 2, so one
    // of the three reports nothing.
    for (const Case& c : {Case{false, {10, 300}, {2, 2}}, Case{true, {10, 300, 160}, {1, 2}}}) {
        SCOPED_TRACE(c.qq);
        sdk::QQService::shared().installed = c.qq;
        auto cell = KXCustomerServiceCell::create("cs");
        cell->setFrame({0, 100, 320, 44});
        auto recorder = std::make_shared<Recorder>();
        cell->delegate = recorder;
        auto holder = ui::View::create(app->window().bounds());
        holder->addSubview(cell);
        app->window().addSubview(holder);
        driver().runLoop();
        EXPECT_EQ(cell->viewWithTag(KXCustomerServiceCell::kOnlineTag) != nullptr, c.qq);
        // The row spans y 100 to 144, so 122 is its middle.
        for (double x : c.taps) driver().tapAt({x, 122});
        EXPECT_EQ(recorder->types, c.reported);
        holder->removeFromSuperview();
    }
}
