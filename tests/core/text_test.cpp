/*
 * Checks two text helpers. parse_integer takes only an optional sign and decimal digits whose
 * value fits an int32, and gives nullopt for anything else. without_access_key drops the '&' marks
 * a caption uses for its Alt key.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

// One parse case. name becomes the test's name, and a value of nullopt means the text must be
// refused.
struct IntegerCase {
  const char* name;
  const char* text;
  std::optional<std::int32_t> value;
};

class IntegerRule : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerRule, ReadsOnlyPlainSignedDecimals) {
  // The text is printed in quotes so that cases differing only by blanks can be told apart in a
  // failure.
  EXPECT_EQ(parse_integer(GetParam().text), GetParam().value) << "text: '" << GetParam().text << "'";
}

// The lambda uses each case's name as the test name, so names must be unique and made of letters,
// digits and underscores. The cases fix the edges: 2147483647 and INT32_MIN are read, one past
// either is refused rather than wrapped, and any blank, hex prefix, second sign or decimal point
// refuses the whole text.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerRule,
    testing::Values(IntegerCase{"digits", "512", 512}, IntegerCase{"leading_zeros", "0100", 100},
                    IntegerCase{"plus", "+7", 7}, IntegerCase{"minus", "-1", -1},
                    IntegerCase{"int32_max", "2147483647", 2147483647},
                    IntegerCase{"int32_min", "-2147483648", INT32_MIN},
                    IntegerCase{"above_int32", "2147483648", std::nullopt},
                    IntegerCase{"below_int32", "-2147483649", std::nullopt},
                    IntegerCase{"huge", "99999999999999999999999", std::nullopt},
                    IntegerCase{"empty", "", std::nullopt}, IntegerCase{"sign_only", "-", std::nullopt},
                    IntegerCase{"leading_blank", " 1", std::nullopt},
                    IntegerCase{"trailing_blank", "1 ", std::nullopt},
                    IntegerCase{"hex", "0x10", std::nullopt}, IntegerCase{"letters", "abc", std::nullopt},
                    IntegerCase{"double_sign", "+-1", std::nullopt},
                    IntegerCase{"decimal_point", "1.0", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A caption's Alt key mark never reaches a message or a sheet; a doubled
// '&' is the character itself, as Qt shows it.
TEST(WithoutAccessKey, ShowsTheCaptionsWords) {
  // "&&Co &Sheet" gives "&Co Sheet": the doubled mark becomes one '&', and the lone mark before S
  // is dropped. A '&' with nothing after it stays. Multi-byte UTF-8 on both sides of a mark is
  // kept byte for byte.
  const std::pair<std::string_view, std::string_view> cases[] = {{"&Parity", "Parity"},
                                                                 {"S&top Bits", "Stop Bits"},
                                                                 {"Read && Write", "Read & Write"},
                                                                 {"&&Co &Sheet", "&Co Sheet"},
                                                                 {"No key", "No key"},
                                                                 {"Trailing &", "Trailing &"},
                                                                 {"", ""},
                                                                 {"\xC3\xA9&t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}};
  for (const auto& [caption, shown] : cases)
    EXPECT_EQ(without_access_key(caption), shown) << caption;
}

} // namespace
} // namespace lw
