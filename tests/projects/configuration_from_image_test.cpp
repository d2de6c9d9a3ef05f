/*
 * Tests that a parameter image turns back into a configuration folder. The import-image command
 * rebuilds the golden configuration, and the rebuilt files compile to the same bytes. Images that
 * are short, long, wrongly checksummed or hold refused values, and names that are taken or
 * invalid, are refused with a set exit status and leave the projects folder as it was. Helpers
 * read the golden image, change a single byte while keeping the checksum right, and compile a
 * folder's ParGen and DMX files back into an image. Another helper lists a folder's entries
 * sorted, so comparisons don't depend on directory order. One test calls configuration_from_image
 * directly on an image compiled without parameters.
 */
#include "bytes.h"
#include "cli_run.h"
#include "core/identity.h"
#include "core/text_ids.h"
#include "image/compiler.h"
#include "image/image_layout.h"
#include "params/dmx_defaults.h"
#include "params/par_gen.h"
#include "platform/files.h"
#include "projects/configuration_from_image.h"
#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace lw {
namespace {

namespace stdfs = std::filesystem;
const std::string kGolden = LOOMWORK_FIXTURES "/golden";

// The file is read again on each call, so each case changes its own copy and no case sees
// another's edit.
std::string golden_image() { return test::read_file(kGolden + "/bank.bin"); }

// The image with one byte changed and its checksum made right again, so only
// the byte itself can be refused.
std::string changed(std::string bytes, std::size_t offset, std::uint8_t value) {
  // The checksum is recomputed after the byte is set: write_le stores, as 4 little-endian bytes at
  // kChecksumOffset, what image::checksum gives for the changed buffer. The image then passes the
  // checksum test, so any refusal can only come from the byte itself.
  bytes[offset] = static_cast<char>(value);
  auto* b = reinterpret_cast<std::uint8_t*>(bytes.data());
  image::write_le(b + image::kChecksumOffset, 4, image::checksum(b));
  return bytes;
}

std::string as_text(const image::Image& img) {
  // Copies the compiled image's bytes into a string, so they compare directly with what read_file
  // returns.
  return {reinterpret_cast<const char*>(img.data()), img.size()};
}

// What the configuration's files compile to now.
std::string compiled(const std::string& conf_dir) {
  // Compiles the ParGen and DMX files on disk, so the result shows what the folder yields now and
  // not its stored bin/bank.bin.
  image::ImageCompiler compiler;
  compiler.Compile_Image(fs::join(conf_dir, kParGenFile), fs::join(conf_dir, kDmxDefaultFile));
  return as_text(compiler.image());
}

std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  // directory_iterator gives no order, so the names are sorted. test::utf8 makes non-ASCII names
  // compare as UTF-8 strings.
  for (const auto& e : stdfs::directory_iterator(test::fs_path(dir)))
    names.push_back(test::utf8(e.path().filename()));
  std::ranges::sort(names);
  return names;
}

TEST(ImportImage, GoldenImageComesBackByteForByte) {
  test::TempDir dir;
  // PROJECTS is made first, so the new configuration has a folder to go in.
  stdfs::create_directories(test::fs_path(dir.file("PROJECTS")));
  auto r = test::run_cli(dir.path(), {"import-image", kGolden + "/bank.bin", "From Golden"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string conf = dir.file("PROJECTS/From Golden");
  // The golden values are the device's, though the editor refuses two stop
  // bits with a parity: the user is told what to correct.
  EXPECT_EQ(r.out, conf + "\nnote: " + cli::english_texts().Get(text_id::kMsgMnemonicsNotRecovered) +
                       "\nnote: The Set Communication editor refuses these values until they are corrected: "
                       "Error Modbus Slave!! Two Stop Bits can be selected only with None Parity\n");
  // Both checks must hold: the recompiled files and the bin/bank.bin copied into the new folder
  // must each match the golden bytes.
  EXPECT_TRUE(test::same_bytes(compiled(conf), golden_image()));
  EXPECT_TRUE(
      test::same_bytes(test::read_file(dir.file("PROJECTS/From Golden/bin/bank.bin")), golden_image()));
  // Parameters compare equal as whole loaded sets. DMX values must match channel by channel, while
  // every mnemonic comes back empty, as the first note on the output says.
  EXPECT_EQ(Load_Par_Gen(fs::join(conf, kParGenFile)), Load_Par_Gen(kGolden + "/ParGen.xml"));
  DMX_Def_Table made = Load_DMX_Defaults(fs::join(conf, kDmxDefaultFile), kDefaultDmxChannels);
  DMX_Def_Table golden = Load_DMX_Defaults(kGolden + "/DMX_Default_Values.xml", kDefaultDmxChannels);
  for (std::size_t i = 0; i < golden.size(); ++i) {
    EXPECT_EQ(made[i].Default_Value, golden[i].Default_Value) << "channel " << i + 1;
    EXPECT_EQ(made[i].Mnemonic, "") << "channel " << i + 1;
  }
  EXPECT_EQ(entries(dir.file("PROJECTS")), std::vector<std::string>{"From Golden"}); // nothing left aside
}

// A configuration whose parameters were never saved compiles with the
// compiler's reset values, which no ParGen.xml can give: it comes back
// without one, its DMX values kept.
TEST(ImportImage, UnsavedParametersComeBackWithoutParGen) {
  // Only channels 1 and 30 get values. Compiling with nullopt for ParGen uses the reset values the
  // existing comment describes.
  DMX_Def_Table values(30);
  values[0].Default_Value = "9";
  values[29].Default_Value = "200";
  image::ImageCompiler compiler;
  compiler.Compile_Image_Bytes(std::nullopt, dmx_defaults_xml(values));
  const std::string bytes = as_text(compiler.image());
  // Works on bytes alone and writes no folder; refusal is empty when the image is accepted.
  ImageConfiguration made = configuration_from_image(bytes);
  ASSERT_FALSE(made.refusal);
  std::vector<std::string> places;
  for (const ConfigurationFile& f : made.files)
    places.push_back(f.place);
  // Exactly two files, in this order: the DMX defaults, then the image under bin in the platform's
  // separator form. No ParGen.xml is among them.
  EXPECT_EQ(places, (std::vector<std::string>{std::string(kDmxDefaultFile), test::native("bin/bank.bin")}));
  // Recompiling the recovered DMX file, again without a ParGen, must give the same bytes, which
  // shows that channels 1 and 30 survived the round trip.
  compiler.Compile_Image_Bytes(std::nullopt, made.files[0].bytes);
  EXPECT_TRUE(test::same_bytes(as_text(compiler.image()), bytes));
}

// One refused image. make builds the file at the path, or leaves nothing there; status is the
// expected exit status; err is a substring that stderr must contain.
struct Unsound {
  const char* name;
  std::function<void(const std::string& path)> make;
  int status;
  std::string err; // found in the error output
};

void write(const std::string& path, const std::string& bytes) { test::write_file(path, bytes); }

class ImportUnsound : public testing::TestWithParam<Unsound> {};

// Output must stay empty and PROJECTS must hold nothing afterwards, so a refused image leaves no
// partial folder behind.
TEST_P(ImportUnsound, IsRefusedWithNothingWritten) {
  test::TempDir dir;
  stdfs::create_directories(test::fs_path(dir.file("PROJECTS")));
  const std::string path = dir.file("image.bin");
  GetParam().make(path);
  auto r = test::run_cli(dir.path(), {"import-image", path, "Line 1"});
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_NE(r.err.find(GetParam().err), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(entries(dir.file("PROJECTS")).empty());
}

// The cases are built in a function so that the fifo case can be added only where mkfifo exists.
std::vector<Unsound> unsound_cases() {
  // A parameter image must be exactly 2560 bytes. Status 1 marks content that is refused; status 2
  // marks a path that can't be read as a file.
  std::vector<Unsound> cases{
      Unsound{"short", [](auto& p) { write(p, golden_image().substr(0, 2559)); }, 1,
              "The image has 2559 bytes; a parameter image has 2560"},
      Unsound{"long", [](auto& p) { write(p, golden_image() + '\0'); }, 1, "The image has 2561 bytes"},
      Unsound{"empty", [](auto& p) { write(p, ""); }, 1, "The image has 0 bytes"},
      Unsound{"bad_checksum",
              [](auto& p) {
                // Byte 40 is changed without the checksum being fixed, so the checksum test is the
                // one expected to refuse it.
                std::string img = golden_image();
                img[40] = static_cast<char>(img[40] + 1);
                write(p, img);
              },
              1, "checksum 0x00"},
      Unsound{"fixed_field", [](auto& p) { write(p, changed(golden_image(), 0, 0x49)); }, 1,
              "differs at offset 0x000 (a fixed byte of the image)"},
      Unsound{"fixed_run", [](auto& p) { write(p, changed(golden_image(), 145, 1)); }, 1,
              "differs at offset 0x091 (a fixed byte of the image)"},
      Unsound{"gap", [](auto& p) { write(p, changed(golden_image(), 1860, 1)); }, 1,
              "differs at offset 0x744 (a fixed byte of the image)"},
      Unsound{"parity_no_choice", [](auto& p) { write(p, changed(golden_image(), 424, 5)); }, 1,
              "differs at offset 0x1A8 (Parity)"},
      Unsound{"one_stop_bit_coded_1", [](auto& p) { write(p, changed(golden_image(), 430, 1)); }, 1,
              "differs at offset 0x1AE (Stop Bits)"},
      Unsound{"both_dmx_directions", [](auto& p) { write(p, changed(golden_image(), 478, 1)); }, 1,
              "differs at offset 0x1DE (Channel Number)"},
      Unsound{"folder", [](auto& p) { stdfs::create_directories(test::fs_path(p)); }, 2, "image.bin"},
      Unsound{"missing", [](auto&) {}, 2, "image.bin"}};
#ifndef _WIN32
  // An ASSERT inside the lambda only returns from the lambda, but a failed mkfifo is still
  // reported as a failure of the test.
  cases.push_back(Unsound{"fifo", [](auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 2, "image.bin"});
#endif
  return cases;
}

// Each case is named after its name field, so a failure names the image that caused it.
INSTANTIATE_TEST_SUITE_P(Cases, ImportUnsound, testing::ValuesIn(unsound_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImportImage, NamesFollowTheNewConfigurationRules) {
  test::TempDir dir;
  const std::string projects = dir.file("elsewhere");
  stdfs::create_directories(test::fs_path(dir.file("elsewhere/Taken")));
  // --projects points import-image at a folder other than PROJECTS. The check is on the whole
  // stderr line, and the empty name's message spells Project with a capital P.
  const std::pair<std::string, std::string> cases[] = {
      {"Taken", "Error! Name project is not valid because directory already exists"},
      {"", "Error! Name Project is not valid"},
      {"../Out", "Error! Name project is not valid"}};
  for (const auto& [name, message] : cases) {
    auto r = test::run_cli(dir.path(), {"import-image", kGolden + "/bank.bin", name, "--projects", projects});
    EXPECT_EQ(r.status, 3) << name;
    EXPECT_EQ(r.err, "loomwork-cli import-image: " + message + "\n") << name;
  }
  // Nothing is written for any of the three names, not even inside the taken folder.
  EXPECT_EQ(entries(projects), std::vector<std::string>{"Taken"});
  EXPECT_TRUE(entries(dir.file("elsewhere/Taken")).empty());
}

} // namespace
} // namespace lw
