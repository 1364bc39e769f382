#pragma once

// The random draws the rules make (the computer's formation, shooter, aim and keeper, a free
// place for a disc moved out of a goal), behind one interface so that tests and a server
// re-run can supply their own.

#include <cstdint>
#include <random>

namespace SOCCER {

class Chance {
public:
    virtual ~Chance() = default;
    // Uniform in [min, max].
    virtual float Range(float min, float max) = 0;
    // Uniform in [0, count); count is at least 1.
    virtual int Index(int count) = 0;
};

class SeededChance final : public Chance {
public:
    explicit SeededChance(std::uint32_t seed) : engine_(seed) {}
    float Range(float min, float max) override;
    int Index(int count) override;

private:
    std::mt19937 engine_;
};

}  // namespace SOCCER
