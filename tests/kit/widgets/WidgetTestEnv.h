/*
 * Gives each widget test a fresh app and a reset image catalog, so pictures registered by one test
 * do not reach the next. SetUp builds the app first, and TearDown destroys it before it resets the
 * shared notification center. The helpers work through that app or the main run loop's manual
 * clock.
 */
#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "platform/foundation/AppFolders.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/gfx/ImageCatalog.h"
#include "platform/testing/App.h"
#include "platform/ui/Window.h"
#include "support/TempDir.h"

// A headless window on the manual clock (2026-01-01 08:00 in Shanghai unless a test moves it).
class WidgetTest : public ::testing::Test {
protected:
    std::unique_ptr<testing::App> app;

    void SetUp() override {
        app = std::make_unique<testing::App>();
        fnd::AppFolders::setResourceRoot(testsupport::sourceDir());
        gfx::ImageCatalog::reset();
    }
    void TearDown() override {
        app.reset();
        fnd::NotificationCenter::defaultCenter().reset();
    }

    testing::Driver& driver() { return app->driver(); }
    ui::Window& window() { return app->window(); }
    // Puts the clock at a local time in Asia/Shanghai.
    void setNow(int year, int month, int day, int hour = 10) {
        fnd::RunLoop::main().manualClock()->set(
            fnd::Calendar::current().date(year, month, day, hour).timeIntervalSince1970());
    }
    // The hour defaults to 0 here but to 10 in setNow, so for one day the clock stands ten hours
    // past this date.
    fnd::Date localDate(int year, int month, int day, int hour = 0) {
        return fnd::Calendar::current().date(year, month, day, hour);
    }
};
