/*
 * Logs each removal to stderr, then lets the base class do it.
 */
#include "shell/KXTestView.h"

#include <cstdio>

void KXTestView::removeFromSuperview() {
    std::fprintf(stderr, "removeFromSuperview\n");
    ui::View::removeFromSuperview();
}
