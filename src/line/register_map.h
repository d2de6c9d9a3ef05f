#pragma once
#include "line/line_settings.h"

#include <cstdint>
#include <utility>

namespace lw {

// The registers a configuration's DMX channels map to, from register 0:
// one per channel, the channel's number less one; or two channels to each,
// register r holding channels 2r+1 and 2r+2, the odd channel in the high
// byte, as Modbus sends a register's high byte first. A last odd channel
// has its register's high byte alone.
int register_count(const LineSettings& settings);
int register_of_channel(const LineSettings& settings, int channel);
// The channels a register holds, first and last (the same with one per
// register, or for the last register of an odd count).
std::pair<int, int> channels_of_register(const LineSettings& settings, int address);

// The largest value a test may write to a register: a channel's level with
// one per register, the raw register when two channels share it.
std::uint16_t max_register_value(const LineSettings& settings);

// A channel's level in a register's value.
std::uint8_t channel_level(const LineSettings& settings, int channel, std::uint16_t register_value);

} // namespace lw
