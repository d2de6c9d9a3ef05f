/*
 * Checks how line settings are drawn from a compiled configuration image. Each field must read
 * back as the compiler writes it, and an unsound or out-of-range image is refused with FileError.
 * An image stored as last sent is preferred over compiling the current parameter file. Overrides
 * replace only the fields they give, and the short summary text has a fixed shape. The helpers
 * below compile a Par_Gen_Set through its XML text and store an image where the last-sent lookup
 * finds it, so each test goes through the same path as the program.
 */
#include "line/line_settings.h"

#include "core/identity.h"
#include "formats/errors.h"
#include "image/compiler.h"
#include "params/par_gen.h"
#include "platform/files.h"
#include "sound_image.h"
#include "temp_dir.h"
#include "update/update_record.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

using test::TempDir;

// The image is built from the set's XML text, the same form that is saved to disk, so each check
// rests on the compiler's own field layout rather than on hand-written bytes.
image::Image compiled(const Par_Gen_Set& set) {
  image::ImageCompiler compiler;
  compiler.Compile_Image_Bytes(par_gen_xml(set), std::nullopt);
  return compiler.image();
}

// The bin folder is created first because the file is written inside it; the image bytes are then
// stored unchanged at last_sent_path, where line_settings looks first.
void save_last_sent(const std::string& conf_dir, const image::Image& image) {
  std::filesystem::create_directories(test::fs_path(fs::join(conf_dir, kBinFolder)));
  test::write_file(last_sent_path(conf_dir), std::string(image.begin(), image.end()));
}

// Each case gives raw parameter indexes and the decoded values the image must yield. In the first
// row, baud index 3 must give 9600, stop index 1 must give 2 stop bits, parity 0 must give None,
// and direction 1 must give a writable RS-485 output.
TEST(LineSettings, EachFieldOfTheImageAsTheCompilerWritesIt) {
  struct Case {
    int interface, baud_index, parity, stop_index, direction;
    const char* channels;
    bool one_per_register;
    std::uint32_t baud;
    Parity want_parity;
    int want_stop;
    bool rs485, output;
  };
  const Case cases[] = {
      {1, 3, 0, 1, 1, "512", true, 9600, Parity::None, 2, true, true},
      {0, 7, 2, 0, 0, "24", false, 115200, Parity::Even, 1, false, false},
      {1, 0, 1, 0, 1, "7", false, 1200, Parity::Odd, 1, true, true},
  };
  for (const Case& c : cases) {
    Par_Gen_Set set;
    set.MODBUS_SLAVE_SERIAL = c.interface;
    set.MODBUS_SLAVE_BAUDRATE = c.baud_index;
    set.MODBUS_SLAVE_PARITY = c.parity;
    set.MODBUS_SLAVE_STOPBITS = c.stop_index;
    set.MODBUS_SLAVE_IDDEVICE = "17";
    set.DMX_DMX = c.direction;
    set.DMX_Num_Channels = c.channels;
    set.MODBUS_SLAVE_DMX_MAP = c.one_per_register;
    // The image bytes alone decide every field except source, which only echoes the Source
    // argument passed in.
    const LineSettings got = line_settings_of_image(compiled(set), LineSettings::Source::LastSent);
    // The port name is expected empty because the image supplies only baud, parity and stop bits.
    EXPECT_EQ(got.line, (SerialLine{"", c.baud, c.want_parity, c.want_stop}));
    EXPECT_EQ(got.slave, 17);
    EXPECT_EQ(got.rs485, c.rs485);
    EXPECT_EQ(got.dmx_output, c.output);
    // can_write must agree with dmx_output in every row.
    EXPECT_EQ(can_write(got), c.output);
    EXPECT_EQ(got.channels, std::stoi(c.channels));
    EXPECT_EQ(got.one_per_register, c.one_per_register);
    EXPECT_EQ(got.source, LineSettings::Source::LastSent);
  }
}

TEST(LineSettings, AnImageThatIsNotSoundOrHoldsWhatTheConverterLacksIsRefused) {
  image::Image good = compiled(Par_Gen_Set());
  // One byte of the sound image is patched and the checksum is recomputed, so any refusal that
  // follows comes from the field's value and not from the sum.
  auto with = [&](std::size_t offset, std::uint8_t value) {
    std::string bytes(good.begin(), good.end());
    bytes[offset] = static_cast<char>(value);
    return test::with_checksum(bytes);
  };
  auto settings_of = [](const std::string& bytes) {
    return line_settings_of_image({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()},
                                  LineSettings::Source::CompiledNow);
  };
  // Here a byte is flipped without fixing the checksum, so the failure rests on the sum alone.
  std::string bad_sum(good.begin(), good.end());
  bad_sum[image::at::modbus_address] ^= 1;
  EXPECT_THROW(settings_of(bad_sum), FileError);
  // A hundred zero bytes are not a sound image and must be refused as well.
  EXPECT_THROW(settings_of(std::string(100, '\0')), FileError);
  EXPECT_THROW(settings_of(with(image::at::parity, 3)), FileError);
  EXPECT_THROW(settings_of(with(image::at::stop_bits, 1)), FileError);
  // Address 0 is every device on the line, and a count past the DMX line's
  // would have a read ask for registers no converter has.
  struct Field {
    std::size_t offset;
    int width;
    std::uint32_t value;
  };
  // Each row writes a value at a field's own width: 0 and 248 either side of the accepted
  // addresses, 0 and 513 either side of the accepted channel counts, and the all-ones value of
  // each width.
  const Field beyond[] = {
      {image::at::modbus_address, 4, 0},          {image::at::modbus_address, 4, 248},
      {image::at::modbus_address, 4, 0xFFFFFFFF}, {image::at::dmx_output_channels, 2, 0},
      {image::at::dmx_output_channels, 2, 513},   {image::at::dmx_output_channels, 2, 0xFFFF},
  };
  for (const Field& f : beyond) {
    std::string bytes(good.begin(), good.end());
    image::write_le(reinterpret_cast<std::uint8_t*>(bytes.data()) + f.offset, f.width, f.value);
    // The offset and value are streamed so that a failing row names itself.
    EXPECT_THROW(settings_of(test::with_checksum(bytes)), FileError) << f.offset << " " << f.value;
  }
  // A rate the converter does not offer runs it at its fallback.
  std::string odd_rate(good.begin(), good.end());
  image::write_le(reinterpret_cast<std::uint8_t*>(odd_rate.data()) + image::at::baud_rate, 4, 300);
  // An unlisted rate is not refused; it is read as kFallbackBaudRate.
  EXPECT_EQ(settings_of(test::with_checksum(odd_rate)).line.baud, image::kFallbackBaudRate);
}

TEST(LineSettings, TheImageLastSentComesBeforeTheFilesAsTheyAreNow) {
  TempDir dir;
  Par_Gen_Set now;
  now.MODBUS_SLAVE_IDDEVICE = "5";
  Save_Par_Gen(fs::join(dir.path(), kParGenFile), now);
  // With only the parameter file present, the settings come from compiling that file now.
  const LineSettings compiled_now = line_settings(dir.path());
  EXPECT_EQ(compiled_now.slave, 5);
  EXPECT_EQ(compiled_now.source, LineSettings::Source::CompiledNow);

  Par_Gen_Set sent = now;
  sent.MODBUS_SLAVE_IDDEVICE = "9";
  // Once an image is stored as last sent, it wins even though the file still gives address 5.
  save_last_sent(dir.path(), compiled(sent));
  const LineSettings last_sent = line_settings(dir.path());
  EXPECT_EQ(last_sent.slave, 9);
  EXPECT_EQ(last_sent.source, LineSettings::Source::LastSent);

  // A damaged record of what was sent is not passed over for the files.
  test::write_file(last_sent_path(dir.path()), "short");
  EXPECT_THROW(line_settings(dir.path()), FileError);
}

TEST(LineSettings, NeitherImageToBeHad) {
  TempDir dir;
  // There is no last-sent image and the parameter file does not parse, so neither source is
  // available and FileError is expected.
  test::write_file(fs::join(dir.path(), kParGenFile), "<not xml");
  EXPECT_THROW(line_settings(dir.path()), FileError);
}

TEST(LineSettings, OverridesChangeOnlyWhatIsGiven) {
  LineSettings base;
  base.line = {"", 19200, Parity::Even, 1};
  base.slave = 3;
  // An empty set of overrides returns the base unchanged.
  EXPECT_EQ(with_overrides(base, {}), base);
  LineOverrides some;
  some.parity = Parity::None;
  some.stop_bits = 2;
  LineSettings want = base;
  want.line.parity = Parity::None;
  want.line.stop_bits = 2;
  EXPECT_EQ(with_overrides(base, some), want);
  // These two fields are added to the same overrides, so the parity and stop bits set earlier must
  // still be applied.
  some.baud = 1200;
  some.slave = 247;
  want.line.baud = 1200;
  want.slave = 247;
  EXPECT_EQ(with_overrides(base, some), want);
}

// The text gives the baud, then 8 data bits, the parity letter and the stop bits, then the slave
// address; the second case shows that the port name is left out.
TEST(LineSettings, ShortText) {
  EXPECT_EQ(settings_text({"", 9600, Parity::None, 1}, 10), "9600 8N1, slave 10");
  EXPECT_EQ(settings_text({"/dev/ttyUSB0", 115200, Parity::Even, 1}, 247), "115200 8E1, slave 247");
  EXPECT_EQ(settings_text({"", 1200, Parity::Odd, 2}, 1), "1200 8O2, slave 1");
}

} // namespace
} // namespace lw
