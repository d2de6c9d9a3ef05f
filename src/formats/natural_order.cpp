/*
 * Orders texts character by character, except that where both texts have a digit at the same
 * point, the two whole runs of digits are compared as numbers by compare_numbers and the scan goes
 * on after both runs. A tie in value is broken by the number of leading zeros.
 */
#include "formats/natural_order.h"

#include <cstddef>

namespace lw {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t digits_from(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && is_digit(text[end]))
    ++end;
  return end;
}

// -1, 0 or 1 as the number a is less, the same or more than b; both runs of
// digits, of any length, so nothing overflows.
int compare_numbers(std::string_view a, std::string_view b) {
  // Leading zeros are skipped, but one digit always stays, so "000" has the value "0". A longer
  // value is then the larger number; for example "007" against "7" ties in value, and the longer
  // written run, "007", comes later.
  std::size_t a_zeros = 0;
  while (a_zeros + 1 < a.size() && a[a_zeros] == '0')
    ++a_zeros;
  std::size_t b_zeros = 0;
  while (b_zeros + 1 < b.size() && b[b_zeros] == '0')
    ++b_zeros;
  std::string_view a_value = a.substr(a_zeros);
  std::string_view b_value = b.substr(b_zeros);
  if (a_value.size() != b_value.size()) return a_value.size() < b_value.size() ? -1 : 1;
  if (int order = a_value.compare(b_value); order != 0) return order < 0 ? -1 : 1;
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

} // namespace

bool natural_less(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      std::size_t a_end = digits_from(a, i);
      std::size_t b_end = digits_from(b, j);
      if (int order = compare_numbers(a.substr(i, a_end - i), b.substr(j, b_end - j)); order != 0)
        return order < 0;
      i = a_end;
      j = b_end;
      continue;
    }
    if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    ++i;
    ++j;
  }
  // One text ran out: the one with fewer characters left is less, and equal texts give false.
  return a.size() - i < b.size() - j;
}

} // namespace lw
