/*
 * Turns what the line command was given into overrides of the line's settings and into register
 * writes. Each function returns its result or, at the first word it can't take, a refusal text
 * naming that word. The ranges come from the settings and the register map, so one configuration
 * can take a word that another refuses.
 */
#include "line_values.h"

#include "core/text.h"
#include "image/image_layout.h"
#include "line/line_session.h"
#include "line/register_map.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace lw::cli {

namespace {
// An integer in [low, high], or nullopt.
std::optional<int> integer_in(std::string_view text, int low, int high) {
  const std::optional<std::int32_t> value = parse_integer(text);
  // Both bounds are inclusive. Text that parse_integer refuses (a sign alone, a non-digit, a value
  // beyond int32) is refused here too.
  if (!value || *value < low || *value > high) return std::nullopt;
  return *value;
}
} // namespace

std::variant<LineOverrides, Refusal> line_overrides(const Parsed& args) {
  LineOverrides out;
  if (args.has("--baud")) {
    const std::optional<int> baud =
        integer_in(args.value("--baud"), 1, std::numeric_limits<std::int32_t>::max());
    // A positive number is not enough: only a rate listed in image::kBaudRates is taken.
    if (!baud || std::ranges::find(image::kBaudRates, static_cast<std::uint32_t>(*baud)) ==
                     std::end(image::kBaudRates))
      return "--baud takes a rate the converter offers, 1200 to 115200, not " + args.value("--baud");
    out.baud = static_cast<std::uint32_t>(*baud);
  }
  if (args.has("--parity")) {
    const std::string parity = args.value("--parity");
    // Parity and stop bits are never refused. Any word but "odd" or "even" gives no parity, and
    // any word but "2" gives one stop bit.
    out.parity = parity == "odd" ? Parity::Odd : parity == "even" ? Parity::Even : Parity::None;
  }
  if (args.has("--stop")) out.stop_bits = args.value("--stop") == "2" ? 2 : 1;
  if (args.has("--slave")) {
    out.slave = integer_in(args.value("--slave"), kFirstSlave, kLastSlave);
    if (!out.slave)
      return "--slave takes " + std::to_string(kFirstSlave) + " to " + std::to_string(kLastSlave) + ", not " +
             args.value("--slave");
  }
  return out;
}

std::variant<std::vector<std::pair<int, std::uint16_t>>, Refusal>
write_values(const std::vector<std::string>& words, const LineSettings& settings) {
  if (words.empty()) return Refusal("write needs CH=VALUE or rN=VALUE");
  const int registers = register_count(settings);
  const int max_value = max_register_value(settings);
  std::vector<std::pair<int, std::uint16_t>> out;
  for (const std::string& word : words) {
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) return "write takes CH=VALUE or rN=VALUE, not " + word;
    // "r3=100" names register 3 by its number. A word without the r names a channel, which maps to
    // a register only when each channel has its own.
    const bool raw = word.starts_with('r');
    // When raw, the r comes before the equals sign, so equals is at least 1. "r=5" leaves an empty
    // place, which integer_in refuses.
    const std::string_view place = std::string_view(word).substr(raw ? 1 : 0, equals - (raw ? 1 : 0));
    std::optional<int> address;
    if (raw) {
      address = integer_in(place, 0, registers - 1);
      if (!address) return "the register of " + word + " is none of 0 to " + std::to_string(registers - 1);
    } else if (!settings.one_per_register) {
      return "two channels share each register: write rN=VALUE, N the register, VALUE 0 to 65535 with the "
             "odd channel in the high byte, not " +
             word;
    } else {
      const std::optional<int> channel = integer_in(place, 1, settings.channels);
      if (!channel) return "the channel of " + word + " is none of 1 to " + std::to_string(settings.channels);
      address = register_of_channel(settings, *channel);
    }
    const std::optional<int> value = integer_in(std::string_view(word).substr(equals + 1), 0, max_value);
    if (!value) return "the value of " + word + " is none of 0 to " + std::to_string(max_value);
    // Two values for one register: which is meant can't be told.
    for (std::size_t earlier = 0; earlier < out.size(); ++earlier)
      if (out[earlier].first == *address)
        return "register " + std::to_string(*address) + " is given twice, by " + words[earlier] + " and " +
               word;
    // Each accepted word adds exactly one pair, so out's indices match words'. The duplicate check
    // above relies on this to quote words[earlier]. A channel word and an rN word for the same
    // register also clash there.
    out.emplace_back(*address, static_cast<std::uint16_t>(*value));
  }
  return out;
}

} // namespace lw::cli
