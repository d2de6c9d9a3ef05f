/*
 * Tests how two compiled parameter images are compared and reported. Images are built from a
 * Par_Gen_Set through par_gen_xml and ImageCompiler, optionally with DMX default values.
 * diff_images lists changed fields and DMX channels; diff_text words them through a text
 * catalogue, and diff_json lists them in full. The parameterised cases change settings or raw
 * bytes and expect exact text, while the other tests cover wording in another language, long
 * channel lists, mnemonic escaping in JSON, and which file sizes load_image accepts.
 */
#include "core/text_ids.h"
#include "formats/errors.h"
#include "image/compiler.h"
#include "params/par_gen.h"
#include "temp_dir.h"
#include "update/change_preview.h"
#include "update/image_diff.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace lw {
namespace {

// An empty dmx view passes nullopt, so the image is compiled without any DMX section.
image::Image compiled(const Par_Gen_Set& set, std::string_view dmx = {}) {
  image::ImageCompiler compiler;
  std::string xml = par_gen_xml(set);
  compiler.Compile_Image_Bytes(xml, dmx.empty() ? std::nullopt : std::optional(dmx));
  return compiler.image();
}

// Builds one element per channel, all with the same default; dmx_xml(2, 9) gives <DMX><C
// Default_Value="9"/><C Default_Value="9"/></DMX>.
std::string dmx_xml(int channels, int value) {
  std::string out = "<DMX>";
  for (int i = 0; i < channels; ++i)
    out += "<C Default_Value=\"" + std::to_string(value) + "\"/>";
  return out + "</DMX>";
}

// Returns a fresh English table each call, so a test may Put its own wording into a copy without
// affecting the others.
TextTable english() {
  TextTable texts;
  texts.Fill_English_Texts();
  return texts;
}

// One before/after pair: the default settings against the same settings after edit, with poke then
// altering bytes of the second image.
struct PairCase {
  // Also used as the test's name suffix, so it must be a valid test-name identifier.
  const char* name;
  std::function<void(Par_Gen_Set&)> edit;
  std::function<void(image::Image&)> poke;
  std::string text; // the diff as the companion prints it, but for the checksum's line
};

// Reads the 4-byte little-endian value stored at kChecksumOffset and formats it in hex, for
// building the expected checksum line.
std::string stored_checksum(const image::Image& i) {
  return image::hex32(image::read_le(i.data() + image::kChecksumOffset, 4));
}

class Pairs : public testing::TestWithParam<PairCase> {};

// Compiles the default settings, applies the case's edit and poke to a second image, and expects
// the case's text plus a checksum line whenever the stored checksums differ.
TEST_P(Pairs, EachDifferenceIsNamedWithBothValues) {
  const PairCase& c = GetParam();
  Par_Gen_Set set;
  image::Image before = compiled(set);
  if (c.edit) c.edit(set);
  image::Image after = compiled(set);
  if (c.poke) c.poke(after);
  ImageDiff diff = diff_images(before, after);
  // The diff must report equal exactly when the bytes are equal, including images changed only
  // through poke.
  EXPECT_EQ(diff.equal(), before == after);
  // Any change of the parameters changes the stored checksum: its line ends the fields.
  std::string checksum_line;
  // The checksum line depends on values the compiler computes, so it is derived here rather than
  // written into each case.
  if (stored_checksum(before) != stored_checksum(after))
    checksum_line = "Checksum: " + stored_checksum(before) + " -> " + stored_checksum(after) + "\n";
  // In every case here, a byte difference shows up in the checksum; the poke case flips the
  // checksum byte so that it does.
  EXPECT_EQ(checksum_line.empty(), before == after);
  EXPECT_EQ(diff_text(diff, english()), c.text + checksum_line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pairs,
    testing::Values(PairCase{"equal", {}, {}, "No change\n"},
                    PairCase{"address",
                             [](Par_Gen_Set& s) { s.Ethernet_IP4 = "9"; },
                             {},
                             "IP Address: 192.168.0.5 -> 192.168.0.9\n"},
                    PairCase{"choices_by_their_items",
                             [](Par_Gen_Set& s) {
                               // The expected lines run Direction, Serial, Parity, the reverse of
                               // these assignments, so the line order comes from the diff and not
                               // from the order of edits.
                               s.MODBUS_SLAVE_PARITY = 2;
                               s.MODBUS_SLAVE_SERIAL = 1;
                               s.DMX_DMX = 0;
                             },
                             {},
                             "Direction: OUT -> IN\nSerial: RS232 -> RS485\nParity: NONE -> EVEN\n"},
                    PairCase{"flags_and_numbers",
                             [](Par_Gen_Set& s) {
                               // Four edits give four lines, again in the diff's own order rather
                               // than assignment order.
                               s.DMX_END_LINE_RES = true;
                               s.MODBUS_SLAVE_STOPBITS = 1;
                               s.MODBUS_SLAVE_BAUDRATE = 3;
                               s.MODBUS_SLAVE_IDDEVICE = "247";
                             },
                             {},
                             "Enable End-Line Resistor: Off -> On\nBaudrate: 115200 -> 9600\n"
                             "Stop Bits: 1 Stop Bits -> 2 Stop Bits\nID Device: 10 -> 247\n"},
                    PairCase{"gateway_switched_on",
                             [](Par_Gen_Set& s) { s.Ethernet_EN_GAT = true; },
                             {},
                             "Gateway: Off -> 192.168.0.1\n"},
                    // Bytes no editor field explains still show, by their place, so a
                    // foreign or damaged image never passes for an equal one.
                    PairCase{"fixed_field_gap_and_checksum",
                             {},
                             [](image::Image& i) {
                               // Three of these writes show as lines naming a hex offset with old
                               // and new byte; the flipped checksum byte appears only through the
                               // Checksum line the test appends.
                               i[0x53] = 4;
                               i[image::kGapOffset + 1] = 1;
                               i[image::kChecksumOffset] ^= 0xFF;
                               i[image::at::dmx_line] |= 0x01;
                             },
                             "0x053: 0 -> 4\n0x1AA: 0 -> 1\n0x73D: 0 -> 1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A change's line is the catalogue's, so French sets its space before the
// colon as in its other lines; a label's Alt key mark stays on the label.
TEST(ImageDiff, AChangesLineIsWordedAsTheLanguageWants) {
  // Both a parameter and the DMX channel change, so the text holds a field line and a channel
  // line, both built from the French pattern.
  Par_Gen_Set set;
  image::Image before = compiled(set, dmx_xml(1, 0));
  set.MODBUS_SLAVE_PARITY = 2;
  image::Image after = compiled(set, dmx_xml(1, 9));
  TextTable french = english();
  // The pattern puts a space before the colon; its three slots take label, old value and new
  // value.
  french.Put(text_id::kPreviewChange, "%1 : %2 -> %3");
  // The label carries an '&' mark, yet the expected line shows "Parité" without it.
  french.Put(par_gen_field("MODBUS_SLAVE_PARITY").view.label, "P&arit\xC3\xA9");
  french.Put(text_id::kPreviewChannel, "Canal");
  std::string text = diff_text(diff_images(before, after), french);
  EXPECT_TRUE(text.starts_with("Parit\xC3\xA9 : NONE -> EVEN\n")) << text;
  EXPECT_NE(text.find("\n  Canal 1 : 0 -> 9\n"), std::string::npos) << text;
}

// Thirty channels change from 0 to 200; the text names the first twenty and counts the remaining
// 30 - 20 = 10, while the JSON lists all thirty.
TEST(ImageDiff, ManyChannelsAreCountedAndTheFirstListedWithTheirMnemonics) {
  Par_Gen_Set set;
  image::Image before = compiled(set, dmx_xml(30, 0));
  image::Image after = compiled(set, dmx_xml(30, 200));
  DMX_Def_Table table(30);
  table[0].Mnemonic = "Dimmer 1";
  ImageDiff diff = diff_images(before, after, &table);
  EXPECT_TRUE(diff.fields.empty()); // the checksum covers the parameters only
  ASSERT_EQ(diff.channels.size(), 30u);
  // Only the first channel has a mnemonic, and the text shows it in parentheses after the channel
  // number; channel 30's is empty.
  EXPECT_EQ(diff.channels[0], (ChannelChange{1, 0, 200, "Dimmer 1"}));
  EXPECT_EQ(diff.channels[29], (ChannelChange{30, 0, 200, ""}));
  std::string text = diff_text(diff, english());
  EXPECT_TRUE(
      text.starts_with("DMX channels changed: 30\n  Channel 1 (Dimmer 1): 0 -> 200\n  Channel 2: 0 -> 200\n"))
      << text;
  EXPECT_NE(text.find("  Channel 20: 0 -> 200\n  more channels: 10\n"), std::string::npos) << text;
  // The text stops after channel 20, so channel 21 never appears.
  EXPECT_EQ(text.find("Channel 21"), std::string::npos);
  // The JSON lists every channel, not the first 20.
  const auto json = nlohmann::json::parse(diff_json(diff, english()));
  EXPECT_EQ(json["equal"], false);
  EXPECT_EQ(json["fields"], nlohmann::json::array());
  EXPECT_EQ(json["channels_changed"], 30);
  ASSERT_EQ(json["channels"].size(), 30u);
  EXPECT_EQ(json["channels"][0],
            (nlohmann::json{{"channel", 1}, {"mnemonic", "Dimmer 1"}, {"old", 0}, {"new", 200}}));
  EXPECT_EQ(json["channels"][29],
            (nlohmann::json{{"channel", 30}, {"mnemonic", ""}, {"old", 0}, {"new", 200}}));
}

// A mnemonic is whatever the file held: the JSON gives it back as it was,
// quotes, backslashes and control characters included.
TEST(ImageDiff, JsonGivesEveryMnemonicBackAsItWas) {
  // Quotes, a backslash, control characters, UTF-8 and an empty string; parsing the JSON back must
  // return each unchanged, which requires proper escaping.
  const std::vector<std::string> mnemonics = {"say \"hi\"", "back\\slash", "line\nbreak\ttab\x01\x1f",
                                              "Gr\xC3\xBCn \xE2\x80\xA6", ""};
  Par_Gen_Set set;
  const auto channels = static_cast<int>(mnemonics.size());
  // One table row per channel, in the same order as the channels in the DMX XML.
  DMX_Def_Table table(mnemonics.size());
  for (std::size_t i = 0; i < mnemonics.size(); ++i)
    table[i].Mnemonic = mnemonics[i];
  ImageDiff diff =
      diff_images(compiled(set, dmx_xml(channels, 0)), compiled(set, dmx_xml(channels, 9)), &table);
  const auto json = nlohmann::json::parse(diff_json(diff, english()));
  ASSERT_EQ(json["channels"].size(), mnemonics.size());
  for (std::size_t i = 0; i < mnemonics.size(); ++i)
    EXPECT_EQ(json["channels"][i]["mnemonic"], mnemonics[i]) << i;
}

// Overrides the flag's label, the Off/On words and the checksum label, and expects every one of
// them in the output.
TEST(ImageDiff, LabelsAndFlagsSpeakTheCataloguesLanguage) {
  Par_Gen_Set set;
  image::Image before = compiled(set);
  set.MODBUS_SLAVE_DMX_MAP = true;
  TextTable texts = english();
  texts.Put(1141, "Ein Kanal je Register");
  texts.Put(text_id::kFlagOff, "Aus");
  texts.Put(text_id::kFlagOn, "Ein");
  texts.Put(text_id::kPreviewChecksum, "Prüfsumme");
  // Only the flag changes, so the whole text is its line followed by the checksum line.
  EXPECT_EQ(diff_text(diff_images(before, compiled(set)), texts),
            "Ein Kanal je Register: Aus -> Ein\nPrüfsumme: " + stored_checksum(before) + " -> " +
                stored_checksum(compiled(set)) + "\n");
}

// A missing file, an empty one, and files one byte short or one byte over must all throw
// FileError; only exactly kImageSize bytes load.
TEST(ImageDiff, OnlyAnImageOfTheRightSizeIsRead) {
  test::TempDir dir;
  const std::string path = dir.file("bank.bin");
  EXPECT_THROW(load_image(path), FileError);
  for (std::size_t size : {std::size_t{0}, image::kImageSize - 1, image::kImageSize + 1}) {
    test::write_file(path, std::string(size, '\0'));
    EXPECT_THROW(load_image(path), FileError) << size;
  }
  std::string bytes(image::kImageSize, '\0');
  // A marker byte shows that the file's content is returned, not merely that its size was
  // accepted.
  bytes[2048] = 9;
  test::write_file(path, bytes);
  EXPECT_EQ(load_image(path)[2048], 9);
}

} // namespace
} // namespace lw
