#pragma once

// The "体验会员" tip page's per-business flags in the user defaults: 1 flights,
// 2 hotels, 5 car insurance; other businesses keep no flag.
class VipTipFlags {
public:
    static bool isShowWithBusnessType(int type);
    static void updateTipsShowStatus(int type);
};
