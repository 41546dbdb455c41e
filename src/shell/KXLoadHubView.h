#pragma once
// The loading indicator lives in shell/loading; this name stays for the screens that include it here.
#include "shell/loading/KXLoadHubView.h"
