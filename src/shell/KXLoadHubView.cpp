/*
 * Records requests to show and dismiss a loading indicator in one process-wide state. Shows do not
 * nest: a single dismiss lowers the flag after several of them.
 */
#include "shell/KXLoadHubView.h"

namespace {
struct HubState {
    int64_t shows = 0, dismissals = 0;
    bool up = false;
};
HubState& hub() {
    static HubState s;
    return s;
}
} // namespace

void KXLoadHubView::show() {
    ++hub().shows;
    hub().up = true;
}
void KXLoadHubView::dismiss() {
    ++hub().dismissals;
    hub().up = false;
}
bool KXLoadHubView::isShowing() { return hub().up; }
int64_t KXLoadHubView::showRequests() { return hub().shows; }
int64_t KXLoadHubView::dismissRequests() { return hub().dismissals; }
void KXLoadHubView::reset() { hub() = HubState{}; }
