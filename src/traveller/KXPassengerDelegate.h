#pragma once
#include <memory>
#include <vector>

#include "HttpKit/Traveller/KXPassengers.h"

// How the traveller list and forms report back to the screen that opened them.
class KXPassengerDelegate {
public:
    virtual ~KXPassengerDelegate() = default;
    // The picks handed back by the list (flight passengers, hotel guests).
    virtual void didSelectPassengers(const std::vector<std::shared_ptr<KXPassengers>>&) {}
    virtual void didUpdatePassengers(const std::vector<std::shared_ptr<KXPassengers>>&) {}
    // A traveller saved by the add or edit form.
    virtual void didUpdateWithPassenger(const std::shared_ptr<KXPassengers>&) {}
    // A traveller deleted by the edit form.
    virtual void didDeletePassenger(const std::shared_ptr<KXPassengers>&) {}
};
