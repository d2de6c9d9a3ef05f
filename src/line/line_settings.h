#pragma once
#include "platform/modbus_rtu.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lw {

// The Modbus slave line as a configuration's image sets it on the device.
struct LineSettings {
  enum class Source {
    LastSent,    // bin/last-sent.bin: what the device got
    CompiledNow, // never sent: the image the files compile to now
  };
  SerialLine line; // its port is left empty
  int slave = 10;
  bool rs485 = true;
  bool dmx_output = false; // the converter drives its DMX line from the registers
  int channels = 512;
  bool one_per_register = true; // else two channels share each register
  Source source = Source::CompiledNow;
  bool operator==(const LineSettings&) const = default;
};

// Whether a test may write the registers: only to a DMX output converter,
// whose DMX line they drive; an input converter's DMX line fills its own.
bool can_write(const LineSettings& settings);

// The settings an image holds. Throws FileError when it is no sound image.
LineSettings line_settings_of_image(std::span<const std::uint8_t> image, LineSettings::Source source);

// A configuration's settings: those of the last image sent
// (bin/last-sent.bin), or, when none was sent, those the files compile to
// now. A last-sent.bin that can't be read is refused rather than passed
// over, since the device holds what it says. Throws FileError with why.
LineSettings line_settings(const std::string& conf_dir);

// What the engineer changes for one test, the configuration untouched.
struct LineOverrides {
  std::optional<std::uint32_t> baud;
  std::optional<Parity> parity;
  std::optional<int> stop_bits;
  std::optional<int> slave;
};
LineSettings with_overrides(LineSettings settings, const LineOverrides& overrides);

// "9600 8N1": baud rate, data bits, parity and stop bits, as every language
// and every Modbus tool writes them.
std::string framing_text(const SerialLine& line);
// "9600 8N1, slave 10", as the log and the companion word it.
std::string settings_text(const SerialLine& line, int slave);

} // namespace lw
