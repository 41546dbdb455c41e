#pragma once
#include <string>

namespace ui {

// States of the pull-to-refresh header and the load-more footer.
enum class RefreshState { Idle, Pulling, Refreshing, NoMoreData };

}  // namespace ui
