/*
 * Small text helpers: strict integer parsing, trimming of control bytes at both ends, filling
 * numbered places in a pattern, and removing a caption's access-key marks.
 */
#include "core/text.h"

namespace lw {

std::optional<std::int32_t> parse_integer(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    i = 1;
  }
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Stopping at INT32_MAX + 1 lets "-2147483648" through and keeps a long run of digits from
    // overflowing int64. The check below then refuses "+2147483648".
    if (value > std::int64_t{INT32_MAX} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string_view trim_controls(std::string_view text) {
  std::size_t b = 0, e = text.size();
  // Every byte up to 0x20 is trimmed, spaces and control characters alike; higher bytes, UTF-8
  // included, are kept.
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20)
    ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20)
    --e;
  return text.substr(b, e - b);
}

std::string fill_places(std::string_view pattern, std::span<const std::string> values) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // %1 to %9 take values[0] to values[8], so "%2 of %1" with {"3","5"} gives "5 of 3". A place
    // with no value is kept as written.
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      auto place = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (place < values.size()) {
        out += values[place];
        ++i;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string without_access_key(std::string_view caption) {
  std::string out;
  out.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // "&File" gives "File" and "&&" gives "&", because the character after a mark is kept as it
    // is. A final & stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

} // namespace lw
