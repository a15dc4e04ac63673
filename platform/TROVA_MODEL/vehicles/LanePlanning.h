#pragma once

namespace TROVA_MODEL {

// What the controls below the driving ones ask of its route control when
// they change where a vehicle stops or what it heads for: a new plan for its
// way on, or only a new choice of lane.
class LanePlanning
{
public:
    // The connector it takes at the end of its link, and its lane.
    virtual void planNext(int slot) = 0;
    // Its lane connector when its lane leads on, else a lane to change to.
    virtual void chooseLane(int slot) = 0;

protected:
    ~LanePlanning() = default;
};

} // namespace TROVA_MODEL
