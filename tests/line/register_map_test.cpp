/*
 * Checks how DMX channels map to Modbus registers. With one channel per register, channel n sits
 * at register n−1 and its level runs up to 255. With two channels per register, the odd channel
 * takes the high byte and the register holds a full 16-bit value. Channels count from 1 and
 * registers from 0.
 */
#include "line/register_map.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

// Only the channel count and the packing choice matter to the map functions; every other field
// keeps its default.
LineSettings map_of(int channels, bool one_per_register) {
  LineSettings s;
  s.channels = channels;
  s.one_per_register = one_per_register;
  return s;
}

TEST(RegisterMap, OneChannelPerRegisterIsTheChannelLessOne) {
  const LineSettings s = map_of(512, true);
  EXPECT_EQ(register_count(s), 512);
  EXPECT_EQ(register_of_channel(s, 1), 0);
  EXPECT_EQ(register_of_channel(s, 512), 511);
  EXPECT_EQ(channels_of_register(s, 99), std::make_pair(100, 100));
  EXPECT_EQ(max_register_value(s), 255);
  EXPECT_EQ(channel_level(s, 7, 0x00C8), 200);
}

TEST(RegisterMap, TwoChannelsShareARegisterTheOddOneHigh) {
  struct Case {
    int channels, registers, last_register;
    std::pair<int, int> last_channels;
  };
  // With two channels per register the count rounds up: 7 channels take 4 registers, and the last
  // one holds only channel 7.
  for (const Case& c : {Case{512, 256, 255, {511, 512}}, Case{7, 4, 3, {7, 7}}, Case{1, 1, 0, {1, 1}}}) {
    const LineSettings s = map_of(c.channels, false);
    EXPECT_EQ(register_count(s), c.registers) << c.channels;
    EXPECT_EQ(register_of_channel(s, c.channels), c.last_register) << c.channels;
    EXPECT_EQ(channels_of_register(s, c.last_register), c.last_channels) << c.channels;
  }
  const LineSettings s = map_of(24, false);
  EXPECT_EQ(register_of_channel(s, 1), 0);
  EXPECT_EQ(register_of_channel(s, 2), 0);
  EXPECT_EQ(register_of_channel(s, 3), 1);
  EXPECT_EQ(channels_of_register(s, 1), std::make_pair(3, 4));
  EXPECT_EQ(max_register_value(s), 65535);
  // From 0x12AB, odd channel 3 takes the high byte 0x12 and channel 4 takes the low byte 0xAB.
  EXPECT_EQ(channel_level(s, 3, 0x12AB), 0x12);
  EXPECT_EQ(channel_level(s, 4, 0x12AB), 0xAB);
}

TEST(RegisterMap, NoChannelsNoRegisters) {
  EXPECT_EQ(register_count(map_of(0, true)), 0);
  EXPECT_EQ(register_count(map_of(0, false)), 0);
}

} // namespace
} // namespace lw
