#pragma once
#include "platform/ui/View.h"

// A view kept for the city row's older layout; nothing shows it.
class KXFilghtCitySettingView : public ui::View {
    FND_CREATE(KXFilghtCitySettingView)
};
