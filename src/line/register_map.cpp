/*
 * Maps DMX channels, counted from 1, to register addresses counted from 0 and back, for either
 * layout LineSettings chooses, and takes a channel's byte out of a register's value.
 */
#include "line/register_map.h"

#include <algorithm>

namespace lw {

namespace {
constexpr std::uint16_t kMaxLevel = 255;
constexpr std::uint16_t kMaxRaw = 65535;
} // namespace

int register_count(const LineSettings& settings) {
  const int channels = std::max(settings.channels, 0);
  // A negative count is taken as 0; two per register rounds up, so 7 channels need 4 registers.
  return settings.one_per_register ? channels : (channels + 1) / 2;
}

int register_of_channel(const LineSettings& settings, int channel) {
  return settings.one_per_register ? channel - 1 : (channel - 1) / 2;
}

std::pair<int, int> channels_of_register(const LineSettings& settings, int address) {
  if (settings.one_per_register) return {address + 1, address + 1};
  const int first = 2 * address + 1;
  // Register 3 holds channels 7 and 8, but with 7 channels the min gives {7, 7}.
  return {first, std::min(first + 1, settings.channels)};
}

std::uint16_t max_register_value(const LineSettings& settings) {
  return settings.one_per_register ? kMaxLevel : kMaxRaw;
}

std::uint8_t channel_level(const LineSettings& settings, int channel, std::uint16_t register_value) {
  if (settings.one_per_register) return static_cast<std::uint8_t>(register_value & 0xFF);
  // Channel 5 gives (5-1)%2 == 0, so it takes the high byte.
  const bool high = (channel - 1) % 2 == 0;
  return static_cast<std::uint8_t>(high ? register_value >> 8 : register_value & 0xFF);
}

} // namespace lw
