#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "HttpKit/Mall/KXMallHomeItem.h"
#include "flower/Screens.h"
#include "local/Screens.h"
#include "mall/home/KXMallHomeViewController.h"
#include "platform/ui/CollectionView.h"
#include "shops/Screens.h"
#include "support/AppTestEnv.h"

// The mall home against the sandbox's home page.
class MallHomeTestEnv : public AppTestEnv {
protected:
    static constexpr const char* kHomePath = "/index/getBoardContent.action";
    static constexpr const char* kMorePath = "/index/getMoreProgramContent.action";
    std::shared_ptr<KXMallHomeViewController> home;

    // Opens the home and waits until the page (or its failure) is shown.
    void openHome() {
        // The home opens the flower shop, the QR reader and the pay code by name.
        registerFlowerScreens();
        registerShopsScreens();
        registerLocalScreens();
        home = KXMallHomeViewController::create();
        show(home);
        untilSettled([&] { return requestCount(kHomePath) > 0 && !home->isHomeLoading(); });
    }
    // Drawn and not covered: the view holding exactly this text is on screen.
    bool seen(const std::string& text) {
        auto v = driver().findByText(text);
        return v && driver().isVisible(*v);
    }
    static std::shared_ptr<KXMallHomeItem> item(fnd::Value dict) { return KXMallHomeItem::initWithDictionary(dict); }
    // Scrolls the page until cond holds or the end is reached.
    bool scrollUntil(const std::function<bool()>& cond, int steps = 40) {
        auto& cv = *home->collectionView;
        for (int i = 0; i < steps && !cond(); ++i) {
            double maxY = cv.contentSize().height - cv.bounds().height();
            cv.setContentOffset({0, std::min(maxY, cv.contentOffset().y + 400)});
            driver().runLoop();
        }
        return cond();
    }
};
