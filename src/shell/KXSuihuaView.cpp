#include "shell/KXSuihuaView.h"
