#pragma once
#include "line/line_settings.h"

#include <utility>

namespace lw {

// The registers a configuration's DMX channels map to, from register 0:
// one per channel, the channel's number less one; or two channels to each.
int register_count(const LineSettings& settings);
int register_of_channel(const LineSettings& settings, int channel);
// The channels a register holds, first and last (the same with one per register).
std::pair<int, int> channels_of_register(const LineSettings& settings, int address);

} // namespace lw
