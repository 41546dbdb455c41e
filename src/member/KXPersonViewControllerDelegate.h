#pragma once

// What the read-only profile page tells its opener.
class KXPersonViewControllerDelegate {
public:
    virtual ~KXPersonViewControllerDelegate() = default;
    virtual void didLogoutEvent() {}
};
