#pragma once
// Times as a person writes them: in decimal, to the microsecond. Times that add up in decimal must
// add up here too, where binary floating point leaves a trace (3.6 + 2.2 is 5.800000000000001), so
// a scenario's times are compared in whole microseconds; and a message writes a time to the
// microsecond, so that it never gives as the reason a time that reads the same as the one it
// refuses.

#include <cstdint>
#include <string>

namespace sandbox {

// The time in whole microseconds, the nearest; past a billion seconds either way, the bound.
std::int64_t Microseconds(double seconds);

// "5.8", "10.000001", "3": whole microseconds as seconds, without zeros at the end.
std::string SecondsText(std::int64_t microseconds);
// A time as a message writes it: to the microsecond, as above; past a billion seconds, which no
// scenario reaches, in its shortest form ("1e+300").
std::string SecondsText(double seconds);

} // namespace sandbox
