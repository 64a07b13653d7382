// src/sys/clock.h: the time a tool stamps on what it writes (a record's date, a package's files).
#ifndef PILOT_SYS_CLOCK_H
#define PILOT_SYS_CLOCK_H

#include <ctime>

namespace pilot {

// The variable that sets the clock, in seconds since 1970-01-01 00:00:00 UTC. Only tests set
// it, so that what a tool stamps does not depend on the day the suite runs.
constexpr const char* CLOCK_VARIABLE = "PILOT_CLOCK";

// The time now: the value of PILOT_CLOCK when it holds a whole number of seconds (0 or more),
// the system's clock otherwise.
std::time_t clock_now();

}  // namespace pilot

#endif  // PILOT_SYS_CLOCK_H
