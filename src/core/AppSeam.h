#pragma once
#include <memory>

// How core reaches up into the application shell without including it: the
// shell registers an implementation at start; tests register a recorder.
class AppSeam {
public:
    virtual ~AppSeam() = default;
    // The account is signed in elsewhere: sign out and offer sign-in again.
    virtual void loginOther(bool /*show*/) {}
    // The member is not a paid member: offer the upgrade.
    virtual void showUpGrade() {}
    // Hides the global loading indicator.
    virtual void dismissLoadHub() {}

    static void setShared(std::shared_ptr<AppSeam> seam);
    static AppSeam& shared();  // a do-nothing seam until one is registered
};
