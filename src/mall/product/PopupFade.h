#pragma once
#include <memory>

#include "platform/ui/View.h"

// A product pop-up's way out: it fades for 0.3 s and then leaves its superview.
void fadeOutAndRemove(const std::shared_ptr<ui::View>& view);
