/*
 * Checks natural_less, which compares digit runs by their numeric value and other text by
 * character.
 */
#include "formats/natural_order.h"

#include <gtest/gtest.h>
#include <string_view>

namespace lw {
namespace {

TEST(NaturalOrder, NumbersByValue) {
  struct Case {
    std::string_view less;
    std::string_view more;
  };
  // "x1" sorts before "x01", and "x01" before "x2". Digit runs longer than any integer type holds
  // still compare by value.
  const Case cases[] = {
      {"ttyS2", "ttyS10"}, {"COM9", "COM10"},    {"ttyS", "ttyS0"},
      {"a1b2", "a1b10"},   {"ttyACM0", "ttyS0"}, {"x1", "x01"},
      {"x01", "x2"},       {"9", "10"},          {"port-99999999999999999999", "port-100000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(natural_less(c.less, c.more)) << c.less << " < " << c.more;
    EXPECT_FALSE(natural_less(c.more, c.less)) << c.more << " < " << c.less;
  }
  // The order is strict: equal names, even empty ones, are not less.
  EXPECT_FALSE(natural_less("ttyS2", "ttyS2"));
  EXPECT_FALSE(natural_less("", ""));
  EXPECT_TRUE(natural_less("", "a"));
}

} // namespace
} // namespace lw
