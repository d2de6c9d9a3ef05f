/*
 * Turns a converter image's bytes into LineSettings, refusing with a FileError any field the
 * converter can't run with. line_settings takes the last image sent when one is there, and
 * otherwise the image compiled from the configuration now. with_overrides replaces only the parts
 * of the line that were given. framing_text and settings_text show a line in the log's and
 * messages' form.
 */
#include "line/line_settings.h"

#include "formats/errors.h"
#include "image/image_layout.h"
#include "image/inspect.h"
#include "line/line_session.h"
#include "platform/files.h"
#include "update/change_preview.h"
#include "update/update_record.h"

#include <algorithm>
#include <string_view>

namespace lw {

namespace {
namespace at = image::at;

// The image's bytes for each parity, in Parity's order.
constexpr std::uint8_t kParityBytes[] = {0, 1, 2};
// Two stop bits are 2 in the image; 0 is one stop bit.
constexpr std::uint8_t kOneStopBitByte = 0;
constexpr std::uint8_t kTwoStopBitsByte = 2;
constexpr std::uint8_t kRs232Byte = 1;
constexpr std::uint8_t kOnePerRegisterBit = 0x01;

// Each refusal's message begins "The image ", and line_settings puts the file's path before it for
// a sent image.
[[noreturn]] void refuse(const std::string& why) { throw FileError("The image " + why); }

// The byte's index in kParityBytes is the Parity value, so byte 1 gives the enumerator that
// framing_text shows as 'O'.
Parity parity_of_byte(std::uint8_t byte) {
  const auto* found = std::ranges::find(kParityBytes, byte);
  if (found == std::end(kParityBytes))
    refuse("holds parity " + std::to_string(byte) + ", which the converter lacks");
  return static_cast<Parity>(found - std::begin(kParityBytes));
}

// Any byte other than 0 or 2 is refused, 1 included.
int stop_bits_of_byte(std::uint8_t byte) {
  if (byte == kOneStopBitByte) return 1;
  if (byte == kTwoStopBitsByte) return 2;
  refuse("holds stop bits " + std::to_string(byte) + ", which the converter lacks");
}

// Address 0 would reach every device on the line at once, and no device
// answers one past 247.
int slave_of_field(std::uint32_t field) {
  if (field < static_cast<std::uint32_t>(kFirstSlave) || field > static_cast<std::uint32_t>(kLastSlave))
    refuse("holds slave address " + std::to_string(field) + ", which is none of " +
           std::to_string(kFirstSlave) + " to " + std::to_string(kLastSlave));
  return static_cast<int>(field);
}

// A count past the DMX line's would have a read ask for registers no
// converter has, and none leaves nothing to test.
int channels_of_count(std::uint32_t count) {
  if (count == 0 || count > image::kDmxBlockSize)
    refuse("holds " + std::to_string(count) + " DMX channels, which is none of 1 to " +
           std::to_string(image::kDmxBlockSize));
  return static_cast<int>(count);
}

// The converter runs at 9600 baud for a rate it does not offer.
std::uint32_t baud_of_field(std::uint32_t field) {
  // A field of 14400 gives 9600, and 19200 is kept as it is.
  return std::ranges::find(image::kBaudRates, field) != std::end(image::kBaudRates)
             ? field
             : image::kFallbackBaudRate;
}
} // namespace

// Only an output converter's registers may be written; LineSession::write throws for the others.
bool can_write(const LineSettings& settings) { return settings.dmx_output; }

LineSettings line_settings_of_image(std::span<const std::uint8_t> bytes, LineSettings::Source source) {
  const image::Inspection inspection =
      image::inspect(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The size is reported when it is wrong, and the checksum only when the size is right.
  if (!inspection.sound())
    refuse(inspection.size_ok ? "has a checksum that does not match its bytes"
                              : "has " + std::to_string(bytes.size()) + " bytes, an image has " +
                                    std::to_string(image::kImageSize));
  const std::uint8_t* b = bytes.data();
  LineSettings out;
  out.line.baud = baud_of_field(image::read_le(b + at::baud_rate, 4));
  out.line.parity = parity_of_byte(b[at::parity]);
  out.line.stop_bits = stop_bits_of_byte(b[at::stop_bits]);
  out.slave = slave_of_field(image::read_le(b + at::modbus_address, 4));
  // Any byte other than 1 is taken as RS-485.
  out.rs485 = b[at::serial_interface] != kRs232Byte;
  // An input count of 0 marks an output converter, the same field dmx_channel_count falls back
  // from.
  out.dmx_output = image::read_le(b + at::dmx_input_channels, 2) == 0;
  out.channels = channels_of_count(image::dmx_channel_count(b));
  out.one_per_register = (b[at::dmx_mapping] & kOnePerRegisterBit) != 0;
  out.source = source;
  return out;
}

LineSettings line_settings(const std::string& conf_dir) {
  const std::string sent = last_sent_path(conf_dir);
  // A link at the path, even a broken one, is not taken as absent: load_image is given
  // Links::Refuse for it instead of the compiled image being used.
  if (fs::exists(sent) || fs::is_link(sent)) {
    const image::Image image = load_image(sent, fs::Links::Refuse);
    try {
      return line_settings_of_image(image, LineSettings::Source::LastSent);
    } catch (const FileError& e) {
      // The path is put in front so the message names the file that was refused.
      throw FileError(sent + ": " + e.what());
    }
  }
  // Without a sent image, the settings come from the image compiled from the configuration as it
  // stands now.
  return line_settings_of_image(compiled_image(conf_dir), LineSettings::Source::CompiledNow);
}

// Only the fields the overrides hold are replaced; the interface, direction, channels and mapping
// stay as the image gave them.
LineSettings with_overrides(LineSettings settings, const LineOverrides& overrides) {
  if (overrides.baud) settings.line.baud = *overrides.baud;
  if (overrides.parity) settings.line.parity = *overrides.parity;
  if (overrides.stop_bits) settings.line.stop_bits = *overrides.stop_bits;
  if (overrides.slave) settings.slave = *overrides.slave;
  return settings;
}

std::string framing_text(const SerialLine& line) {
  // Indexed by the Parity value, with the data bits always shown as 8: 19200, Even parity and one
  // stop bit give "19200 8E1".
  constexpr char kParityLetters[] = {'N', 'O', 'E'};
  return std::to_string(line.baud) + " 8" + kParityLetters[static_cast<int>(line.parity)] +
         std::to_string(line.stop_bits);
}

std::string settings_text(const SerialLine& line, int slave) {
  return framing_text(line) + ", slave " + std::to_string(slave);
}

} // namespace lw
