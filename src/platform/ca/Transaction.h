#pragma once
#include <functional>
#include <vector>

#include "platform/ca/Animation.h"

namespace ca {

// Groups property changes. While a transaction is open (begin ... commit,
// nestable), animatable layer setters animate implicitly with its duration
// and timing unless actions are disabled. The completion runs (from the run
// loop) once every animation added during the transaction has finished, or
// soon after commit when none was added.
class Transaction {
public:
    static void begin();
    static void commit();
    // Commits every open transaction (tests).
    static void flush();
    static bool isOpen();

    static void setAnimationDuration(double seconds);
    static double animationDuration();
    static void setAnimationTimingFunction(const TimingFunction& f);
    static TimingFunction animationTimingFunction();
    static void setDisableActions(bool disabled);
    static bool disableActions();
    static void setCompletionBlock(std::function<void()> fn);

    // Internal: the id of the innermost open transaction with a completion
    // (0 when none), and its accounting.
    static int currentId();
    // Every open transaction, outermost first.
    static std::vector<int> openIds();
    static void animationAdded(int id);
    static void animationEnded(int id);
};

}  // namespace ca
