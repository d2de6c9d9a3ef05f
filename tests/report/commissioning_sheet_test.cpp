/*
 * Tests the commissioning sheet built from a configuration. Its document opens with a head
 * section, and its sections hold the communication parameters, the DMX channel table, the image's
 * checksum and hash, the last updates and the last line test, with signature rows at the end. The
 * HTML rendering must parse as well-formed XML. The Sheet fixture supplies conf with its name,
 * folder and file paths, along with wall.now, a catalogue, write_log and sheet(). Tests change the
 * configuration's files or logs before building the sheet, and find sections by title through
 * section and rows_of. Free tests cover the helpers named_file, sheet_time, utc_offset_text,
 * logged_time_text and sheet_format.
 */
#include "core/catalogue.h"
#include "formats/html_document.h"
#include "languages/language_file.h"
#include "report/commissioning_sheet.h"
#include "sheet_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <pugixml.hpp>
#include <utility>

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using test::kLogHeader;
using test::log_line;
using test::rows_of;
using test::section;
using test::Sheet;

TEST_F(Sheet, SaysWhatTheImageGivesTheDevice) {
  // The fixture's configuration name holds an ampersand and quotes, and the document keeps them as
  // plain text.
  doc::Document d = sheet();
  EXPECT_EQ(d.title, "Commissioning Sheet: Hall & 'B'");
  EXPECT_EQ(d.page_number, "Page %1 of %2");
  EXPECT_NE(d.page_header.find("Hall & 'B'"), std::string::npos);
  // Parameter rows are searched for rather than indexed, so their order within the section can
  // change without breaking the test.
  auto params = rows_of(d, "Communication Parameters");
  EXPECT_NE(std::find(params.begin(), params.end(), std::vector<std::string>{"IP Address", "192.168.0.77"}),
            params.end());
  EXPECT_NE(std::find(params.begin(), params.end(), std::vector<std::string>{"Channel Number", "24"}),
            params.end());
  auto channels = rows_of(d, "DMX Default Values");
  ASSERT_EQ(channels.size(), 24u);
  // Each channel row holds the channel number, value, mnemonic and 0-based register: channel 1 has
  // register 0, channel 24 has register 23.
  EXPECT_EQ(channels[0], (std::vector<std::string>{"1", "255", "Dimmer <main>", "0"}));
  EXPECT_EQ(channels[23], (std::vector<std::string>{"24", "7", "Last", "23"}));
  const doc::Section* image = section(d, "Parameter Image");
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->lines.size(), 2u);
  EXPECT_TRUE(image->lines[0].starts_with("Checksum: 0x")) << image->lines[0];
  // The hash line is the 9-character prefix followed by 64 hex digits.
  EXPECT_EQ(image->lines[1].size(), std::string("SHA-256: ").size() + 64);
  // Nothing the update would refuse: the head says only that its times are local.
  EXPECT_EQ(section(d, "Configuration")->lines, std::vector<std::string>{"Times are local time, UTC+01:00."});
  EXPECT_EQ(section(d, "Last Updates")->lines,
            std::vector<std::string>{"No update of this configuration has been recorded."});
}

// What the device reads: a gateway left off is no address, and values the
// image holds after the channel count are listed too, and said to be there.
TEST_F(Sheet, ShowsWhatTheDeviceGetsBeyondTheEditorsFields) {
  // Turns the gateway off and saves 40 channels with a value only at index 29, which is channel
  // 30, beyond the fixture's 24 counted channels.
  Par_Gen_Set set = Load_Par_Gen(conf.File_ParGen);
  set.Ethernet_EN_GAT = false;
  Save_Par_Gen(conf.File_ParGen, set);
  DMX_Def_Table table(40);
  table[29] = {"9", "Left over"};
  Save_DMX_Defaults(conf.File_DMX_Default, table);
  doc::Document d = sheet();
  auto params = rows_of(d, "Communication Parameters");
  EXPECT_NE(std::find(params.begin(), params.end(), std::vector<std::string>{"Gateway", "Off"}),
            params.end());
  const doc::Section* channels = section(d, "DMX Default Values");
  // 30 rows are expected although 40 were saved; channel 30 is the one given a value.
  ASSERT_EQ(channels->table.rows.size(), 30u);
  EXPECT_EQ(channels->table.rows[29], (std::vector<std::string>{"30", "9", "Left over", "29"}));
  EXPECT_EQ(channels->lines,
            std::vector<std::string>{"Channels 25 to 30 lie beyond the channel count; the image "
                                     "holds their values all the same."});
}

// A sheet to sign says first when the update would refuse what it shows.
TEST_F(Sheet, SaysWhenTheUpdateWouldRefuseTheConfiguration) {
  // These two values together make Update Device refuse the configuration. The warning must be the
  // first of the head's two lines.
  Par_Gen_Set set = Load_Par_Gen(conf.File_ParGen);
  set.MODBUS_SLAVE_STOPBITS = 1;
  set.MODBUS_SLAVE_PARITY = 1;
  Save_Par_Gen(conf.File_ParGen, set);
  doc::Document d = sheet();
  ASSERT_EQ(section(d, "Configuration")->lines.size(), 2u);
  EXPECT_TRUE(section(d, "Configuration")
                  ->lines[0]
                  .starts_with("Warning: Update Device refuses this configuration as it is: "))
      << section(d, "Configuration")->lines[0];
}

// A column of blanks says nothing: the register column is there only when
// every channel has its own register.
TEST_F(Sheet, TheRegisterColumnOnlyWhenEachChannelHasOne) {
  for (const bool own_register : {true, false}) {
    // Both settings run in turn on the same fixture, each saved before the sheet is built.
    Par_Gen_Set set = Load_Par_Gen(conf.File_ParGen);
    set.MODBUS_SLAVE_DMX_MAP = own_register;
    Save_Par_Gen(conf.File_ParGen, set);
    const doc::Document d = sheet();
    const doc::Section* channels = section(d, "DMX Default Values");
    ASSERT_NE(channels, nullptr);
    std::vector<std::string> titles;
    for (const doc::Column& c : channels->table.columns)
      titles.push_back(c.title);
    std::vector<std::string> expected{"Channel", "Default Value", "Mnemonic"};
    if (own_register) expected.push_back("Register (0-based)");
    EXPECT_EQ(titles, expected);
    EXPECT_EQ(channels->table.rows[23].size(), expected.size());
    // Without registers, the table also uses the narrower kSheetChannelBlocks, and row 24 must
    // have exactly as many cells as there are columns.
    EXPECT_EQ(channels->table.blocks, own_register ? kSheetChannelBlocksWithRegisters : kSheetChannelBlocks);
  }
}

TEST_F(Sheet, ShowsTheLogsLastLinesNewestLastInTheSheetsWords) {
  // Only kSheetLogLines of the twelve records are shown, newest last. rows[8] and the last row
  // check that each record's outcome is given in the sheet's words.
  write_log(12);
  auto rows = rows_of(sheet(), "Last Updates");
  ASSERT_EQ(rows.size(), kSheetLogLines);
  EXPECT_EQ(rows.front()[0], "2026-03-03 10:00");
  EXPECT_EQ(rows.back(),
            (std::vector<std::string>{"2026-03-02 10:00", "192.168.0.5", "Firmware + Configuration", "On",
                                      "0x00001234", "Not updated"}));
  EXPECT_EQ(rows[8][5], "Device updated");
}

// The log keeps its own words; the sheet says them in its language, and a
// detail's path by the file's name alone.
TEST_F(Sheet, TheLogsWordsInTheSheetsLanguageAndPathsByName) {
  // Five records: three outcomes the program writes, one time with an offset other than the
  // head's, and one whose fields the program never writes.
  const std::string log =
      test::kLogHeader + log_line(1, "updater ended", "5") +
      log_line(2, "updater could not start", "",
               "\"Cannot start /home/eng/Loom work/Ethernet_Update.exe: No such file or directory\"") +
      log_line(3, "updater still running after the wait") +
      "2026-03-04T10:00:00+02:00,192.168.0.5,firmware,no,,,cancelled,,\r\n" +
      "yesterday,192.168.0.5,42,maybe,,,made up,,\r\n";
  // The log is checked afterwards to be byte for byte unchanged, because the sheet only reads it.
  test::write_file(conf.Conf_Dir + "/update-log.csv", log);
  Catalogue german;
  // Load_Language returns nullopt on success; the German texts come from the LANGUAGE folder in
  // the source tree.
  ASSERT_EQ(Load_Language(german, std::string(LOOMWORK_SOURCE) + "/LANGUAGE", "Deutsch"), std::nullopt);
  // commissioning_sheet is called directly with locale "de" and the German table, so headings,
  // outcomes and times all come out in German form.
  const doc::Document d =
      commissioning_sheet({conf.Conf_Name, conf.Conf_Dir, wall.now, "de"}, german.Text_Table);
  const std::vector<std::vector<std::string>> expected{
      {"01.03.2026 10:00", "192.168.0.5", "Firmware + Konfiguration", "Ein", "0x00001234",
       "Nicht aktualisiert: das Aktualisierungsprogramm endete mit Status 5"},
      {"02.03.2026 10:00", "192.168.0.5", "Firmware + Konfiguration", "Ein", "0x00001234",
       "Nicht aktualisiert: Ethernet_Update.exe"},
      {"03.03.2026 10:00", "192.168.0.5", "Firmware + Konfiguration", "Ein", "0x00001234",
       "An das Aktualisierungsprogramm übergeben, nach der Wartezeit noch aktiv"},
      // A time of another offset than the head's says its own.
      {"04.03.2026 10:00 UTC+02:00", "192.168.0.5", "Firmware", "Aus", "", "Nicht aktualisiert"},
      // What the program never writes is shown as it is.
      {"yesterday", "192.168.0.5", "42", "maybe", "", "made up"}};
  EXPECT_EQ(rows_of(d, "Letzte Aktualisierungen"), expected);
  EXPECT_EQ(test::read_file(conf.Conf_Dir + "/update-log.csv"), log);
  // The header ends with the production time: 16 characters in the day.month.year form.
  EXPECT_EQ(d.page_header.substr(d.page_header.size() - 16), "01.03.2026 14:05");
}

// The last test of the Modbus line that got an answer, in the sheet's
// language; a later test that failed does not hide it.
TEST_F(Sheet, TheLastLineTestThatGotAnAnswer) {
  EXPECT_EQ(section(sheet(), "Last Line Test")->lines,
            std::vector<std::string>{"No test of the line that got an answer has been recorded."});
  // Of three tests, the last one timed out. So the sheet shows the 13:30 test, the latest that
  // answered, and its find action reads as Gerät suchen.
  test::write_file(
      conf.Conf_Dir + "/line-log.csv",
      "time,port,settings,action,detail,result\r\n"
      "2026-03-01T13:00:00+01:00,/dev/ttyUSB0,\"9600 8N1, slave 10\",read,03 r0-r0: 1,answered\r\n"
      "2026-03-01T13:30:00+01:00,/dev/ttyUSB0,\"9600 8N1, slave 10\",find,,answered\r\n"
      "2026-03-01T14:00:00+01:00,/dev/ttyUSB0,\"9600 8N1, slave 10\",read,03,timeout\r\n");
  Catalogue german;
  ASSERT_EQ(Load_Language(german, std::string(LOOMWORK_SOURCE) + "/LANGUAGE", "Deutsch"), std::nullopt);
  const doc::Document d =
      commissioning_sheet({conf.Conf_Name, conf.Conf_Dir, wall.now, "de"}, german.Text_Table);
  EXPECT_EQ(rows_of(d, "Letzter Test der Leitung"),
            (std::vector<std::vector<std::string>>{
                {"01.03.2026 13:30", "/dev/ttyUSB0", "9600 8N1, slave 10", "Gerät suchen"}}));
  // An unclosed quote makes the line log unreadable. The section says so in one line instead of
  // the sheet failing.
  test::write_file(conf.Conf_Dir + "/line-log.csv",
                   "time,port,settings,action,detail,result\r\nt,\"open\r\n");
  const doc::Document unreadable = sheet();
  const doc::Section* s = section(unreadable, "Last Line Test");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->lines.size(), 1u);
  EXPECT_TRUE(s->lines[0].starts_with("The line log can't be shown: ")) << s->lines[0];
}

TEST(SheetParts, NamesTheFileAMessageNames) {
  // The file named is the last component of the path after Cannot start, write or read. It may use
  // '/' or '\' separators, folders with spaces or a network share, and runs up to the colon or the
  // end. A message without such a path names nothing, even one holding a slash.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Cannot start /opt/loom/Ethernet_Update.exe: No such file or directory", "Ethernet_Update.exe"},
      {"Cannot write /home/a b/c d/Ethernet_Update.xml: Permission denied", "Ethernet_Update.xml"},
      {"Cannot start C:\\Program Files\\Loom\\Ethernet_Update.exe: Access is denied.", "Ethernet_Update.exe"},
      {"Cannot read \\\\server\\share\\bank.bin", "bank.bin"},
      {"Operation not permitted", ""},
      {"Error Modbus Slave!! ID 1/2 Device", ""},
      {"", ""},
  };
  for (const auto& [message, file] : cases)
    EXPECT_EQ(named_file(message), file) << message;
}

TEST(SheetParts, TimesAsTheSheetsLanguageWritesThem) {
  // The last field is the UTC offset in minutes: -210 gives UTC-03:30.
  const LocalTime t{2026, 12, 11, 6, 48, 5, 0, -210};
  // German writes day.month.year with dots. French, Spanish and Italian use slashes in the same
  // order. English and an empty locale give year-month-day.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"de", "11.12.2026 06:48"}, {"fr", "11/12/2026 06:48"}, {"es", "11/12/2026 06:48"},
      {"it", "11/12/2026 06:48"}, {"en", "2026-12-11 06:48"}, {"", "2026-12-11 06:48"}};
  for (const auto& [locale, shown] : cases)
    EXPECT_EQ(sheet_time(t, locale), shown) << locale;
  EXPECT_EQ(utc_offset_text(-210), "UTC-03:30");
  EXPECT_EQ(utc_offset_text(0), "UTC+00:00");
  // A logged time whose offset equals the local one (-03:30, that is -210 minutes) is shown bare;
  // any other offset is added after it.
  EXPECT_EQ(logged_time_text("2026-12-11T06:48:05-03:30", t, "de"), "11.12.2026 06:48");
  EXPECT_EQ(logged_time_text("2026-12-11T06:48:05+00:00", t, "de"), "11.12.2026 06:48 UTC+00:00");
  // Anything other than the full form with a colon in the offset comes back exactly as given.
  for (const char* odd : {"2026-12-11 06:48:05", "2026-1x-11T06:48:05+00:00", "", "2026-12-11T06:48:05+0000"})
    EXPECT_EQ(logged_time_text(odd, t, "de"), odd);
}

// The head names who and where, with lines to write the device's own
// numbers on; the sheet ends with lines for both signatures.
TEST_F(Sheet, AHandOverHeadAndSignatureLines) {
  // The handover note goes in the request's fifth field. The head must be the first section and be
  // marked hand_written.
  const doc::Document d = commissioning_sheet(
      {conf.Conf_Name, conf.Conf_Dir, wall.now, "en", {"Opera <North>", "City of Leeds", "J. Doe"}},
      catalogue.Text_Table);
  const doc::Section* head = section(d, "Configuration");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head, &d.sections.front());
  EXPECT_TRUE(head->table.hand_written);
  // Serial number and firmware are left blank to be written by hand; Program holds whatever
  // program_text gives.
  const std::vector<std::vector<std::string>> rows{{"Name", "Hall & 'B'"},
                                                   {"Site", "Opera <North>"},
                                                   {"Customer", "City of Leeds"},
                                                   {"Engineer", "J. Doe"},
                                                   {"Device serial number", ""},
                                                   {"Firmware", ""},
                                                   {"Produced on", "2026-03-01 14:05"},
                                                   {"Program", program_text()}};
  EXPECT_EQ(head->table.rows, rows);
  // The signature section comes last. The engineer's row takes the name from the note, and the
  // customer's row is left blank.
  const doc::Section& signatures = d.sections.back();
  EXPECT_TRUE(signatures.table.hand_written);
  ASSERT_EQ(signatures.table.columns.size(), 4u);
  EXPECT_EQ(signatures.table.columns[3].title, "Signature");
  EXPECT_EQ(signatures.table.rows, (std::vector<std::vector<std::string>>{{"Engineer", "J. Doe", "", ""},
                                                                          {"Customer", "", "", ""}}));
}

TEST_F(Sheet, ALogThatCantBeReadIsSaidSoOnTheSheet) {
  // A folder in the update log's place makes it unreadable. The section then says so and shows no
  // rows, and the sheet is still built.
  stdfs::create_directory(conf.Conf_Dir + "/update-log.csv");
  doc::Document d = sheet();
  const doc::Section* s = section(d, "Last Updates");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->lines.size(), 1u);
  EXPECT_TRUE(s->lines[0].starts_with("The update log can't be shown: ")) << s->lines[0];
  EXPECT_TRUE(s->table.rows.empty());
}

TEST_F(Sheet, AConfigurationThatDoesNotCompileIsAnError) {
  // Unlike an unreadable log, a ParGen.xml that can't be parsed makes the whole sheet throw
  // FileError.
  test::write_file(conf.File_ParGen, "<Par_Gen><oops>");
  EXPECT_THROW(sheet(), FileError);
}

TEST_F(Sheet, HtmlIsOneWellFormedFileThatShowsNamesAsText) {
  // Two update records give the update table rows, so its HTML table is produced.
  write_log(2);
  std::string html = html_document(sheet());
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n"));
  // No src= and no <script: the file loads nothing from outside itself and runs nothing.
  EXPECT_EQ(html.find("src="), std::string::npos);
  EXPECT_NE(html.find("@page{@top-right{content:\"Page \" counter(page) \" of \" counter(pages) \"\";"),
            std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  pugi::xml_document parsed;
  // Parsing with pugixml checks that the HTML is also well-formed XML.
  auto result = parsed.load_string(html.c_str());
  ASSERT_TRUE(result) << result.description() << " at " << result.offset;
  pugi::xml_node root = parsed.child("html");
  EXPECT_STREQ(root.attribute("lang").value(), "en");
  EXPECT_STREQ(root.child("head").child_value("title"), "Commissioning Sheet: Hall & 'B'");
  std::vector<std::string> headings;
  for (auto h : parsed.select_nodes("//h2"))
    headings.push_back(h.node().child_value());
  EXPECT_EQ(headings,
            (std::vector<std::string>{"Configuration", "Communication Parameters", "DMX Default Values",
                                      "Parameter Image", "Last Updates", "Last Line Test"}));
  // The mnemonic Dimmer <main> must come back as text in the first channel's third cell, so it was
  // escaped rather than read as a tag.
  auto cell = parsed.select_node("//table[@class='data band']/tbody/tr[1]/td[3]");
  EXPECT_STREQ(cell.node().child_value(), "Dimmer <main>");
  // The channels in one band of blocks, the updates, the signatures.
  EXPECT_EQ(parsed.select_nodes("//table[@class='data band']").size(), 1u);
  EXPECT_EQ(parsed.select_nodes("//table[@class='data']").size(), 1u);
  EXPECT_EQ(parsed.select_nodes("//table[@class='data hand']").size(), 1u);
  // Words break only between words, when printed too.
  EXPECT_EQ(html.find("anywhere"), std::string::npos);
  EXPECT_NE(html.find("hyphens:manual;word-break:normal;overflow-wrap:normal"), std::string::npos);
  // The page header heads the outer table, so print repeats it on each page.
  EXPECT_NE(std::string(parsed.select_node("//table[@class='page']/thead//td").node().child_value())
                .find("Hall & 'B'"),
            std::string::npos);
}

// The format comes from the last suffix only, in any case, and .htm counts as HTML. A name without
// a suffix, a suffix followed by another, or a suffix on a folder gives nullopt.
TEST(SheetFormat, ComesFromTheSuffixInAnyCase) {
  const std::vector<std::pair<std::string, std::optional<SheetFormat>>> cases = {
      {"a.pdf", SheetFormat::Pdf},   {"dir/A.PDF", SheetFormat::Pdf},
      {"a.html", SheetFormat::Html}, {"a.HTM", SheetFormat::Html},
      {"a.pdf.txt", std::nullopt},   {"pdf", std::nullopt},
      {"x.pdf/b", std::nullopt},     {"", std::nullopt}};
  for (const auto& [path, format] : cases)
    EXPECT_EQ(sheet_format(path), format) << path;
}

} // namespace
} // namespace lw
