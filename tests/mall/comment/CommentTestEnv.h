#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/services/ImagePickerStandIn.h"
#include "platform/ui/ActionSheet.h"
#include "sandbox/lib/mall/Catalogue.h"
#include "sandbox/lib/mall/MallState.h"
#include "support/AppTestEnv.h"

// Comments and claims against the sandbox's mall state: a member's order placed and received, and
// a photo library of three pictures for the pickers.
class CommentTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kMember = "100861";
    // Two stores: one line of each. The first product supports the price guarantee.
    static constexpr const char* kSkuA = "100001001";
    static constexpr const char* kSkuB = "100003003";

    void SetUp() override {
        AppTestEnv::SetUp();
        sdk::PhotoDevice::reset();
        sdk::PhotoDevice::shared().folder = dir.path() / "photos";
        std::filesystem::create_directories(sdk::PhotoDevice::shared().folder);
        const gfx::Color colors[] = {gfx::Color::red(), gfx::Color::blue(), gfx::Color::green()};
        for (int i = 0; i < 3; ++i)
            gfx::Image::filled({120, 90}, colors[i], 1)
                .writePNG(sdk::PhotoDevice::shared().folder / ("photo" + std::to_string(i + 1) + ".png"));
    }
    void TearDown() override {
        sdk::PhotoDevice::reset();
        AppTestEnv::TearDown();
    }

    // A two-store order of the member; received (completed) unless told otherwise.
    sandbox::OrderRow placeOrder(const std::string& member = kMember, int status = 50) {
        auto& state = server->mallState();
        const auto& c = server->catalogue();
        const auto* a = c.skuById(kSkuA);
        const auto* b = c.skuById(kSkuB);
        const auto* sa = c.store(a->goods->storeId);
        const auto* sb = c.store(b->goods->storeId);
        auto priced =
            state.price({sandbox::OrderRequestStore{sa->storeId, sa->majorOption()->id, std::nullopt, {{kSkuA, 1}}},
                         sandbox::OrderRequestStore{sb->storeId, sb->majorOption()->id, std::nullopt, {{kSkuB, 2}}}});
        EXPECT_TRUE(priced.refusal.empty()) << priced.refusal;
        auto order = state.place(member, priced, {{"consignee", "张伟"}});
        EXPECT_TRUE(state.forceStatus(order.orderCode, status));
        return *state.orderOf(member, order.orderCode);
    }

    // Answers the visible sheet, then picks that picture in the picker it opened.
    bool pickPhoto(const std::string& sheetButton, const std::string& file) {
        if (!driver().answerAlert(sheetButton)) return false;
        driver().runLoop();
        if (!sdk::PhotoDevice::shared().pickingSource()) return false;
        bool chosen = sdk::PhotoDevice::shared().choose(file);
        driver().runLoop();
        return chosen;
    }

    // Drawn and not covered.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v);
    }
};
