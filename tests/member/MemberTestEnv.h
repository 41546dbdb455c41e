#pragma once
#include <memory>
#include <string>

#include "kit/KXNavigationController.h"
#include "kit/loading/KXLoadHubView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testing/App.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Hud.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sandbox/lib/routes/Account.h"
#include "support/AppTestEnv.h"

// The membership screens' fixture: the app fixture as it stands.
class MemberTestEnv : public AppTestEnv {};
