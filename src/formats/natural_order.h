#pragma once
#include <string_view>

namespace lw {

// Text order with each run of digits taken as its number, so "ttyS2" comes
// before "ttyS10" and "COM9" before "COM10"; the same number written with
// more leading zeros comes later, so no two different texts tie.
bool natural_less(std::string_view a, std::string_view b);

} // namespace lw
