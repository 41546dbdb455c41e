#pragma once
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

namespace sandbox {

// The sandbox's chance: SMS codes, red-packet shares and codes, the lucky draw's deck. From the
// system's entropy, unless the settings' "sandbox" object names a "randomSeed": the tests and the
// simulator's headless walks set one, so every run deals the same numbers and draws the same
// pictures. A run at the window keeps real chance: its SMS codes guard a sign-in.
class Randomness {
public:
    Randomness();
    // A fixed seed from now on; a negative one goes back to the system's entropy.
    void seed(std::int64_t seed);
    // A whole number from low to high, both included.
    std::int64_t between(std::int64_t low, std::int64_t high);
    // n decimal digits, leading zeros kept.
    std::string digits(int n);
    // A generator of its own for a shuffle, seeded from this one.
    std::mt19937 engine();

private:
    std::mutex mu_;
    std::mt19937_64 engine_;
};

}  // namespace sandbox
