/*
 * Tests for DmxEditorLogic, the logic of the DMX default-value table. FormShow loads the rows from
 * ParGen.xml's channel count and the defaults file. Btn_OKClick checks the rows, records the
 * failing cell and saves. CSV import and export work on the rows passed in, never on the file.
 * may_discard, fill_level and ramp cover leaving the editor and bulk edits. ProgramFolder supplies
 * conf, catalogue, messages and dir, and SetUp opens configuration "A" before each test.
 */
#include "dmx_rows.h"
#include "fakes.h"
#include "formats/errors.h"
#include "params/dmx_defaults.h"
#include "platform/files.h"
#include "program_folder.h"
#include "window_logic/dmx_editor.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

using test::rows_file;

class DmxEditor : public testing::Test, public test::ProgramFolder {
protected:
  // Opening "A" is what makes the CSV name suggested below "A.csv".
  void SetUp() override { open_configuration("A"); }
  test::FakeFilePicker files;
  // logic is built before SetUp runs, and the tests change conf afterwards (File_DMX_Default in
  // the unwritable case). The logic sees those changes, so it uses conf as it stands at each call.
  DmxEditorLogic logic{conf, catalogue, messages, files};
};

TEST_F(DmxEditor, OkWritesExactlyTheChannelCount) {
  // ParGen.xml gives 100 channels while the file holds 512 rows, so only the first 100 are
  // offered.
  test::write_file(conf.File_ParGen, "<Par_Gen><DMX_Num_Channels>100</DMX_Num_Channels></Par_Gen>");
  test::write_file(conf.File_DMX_Default, rows_file(512));
  auto rows = logic.FormShow();
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 100u);
  ASSERT_TRUE(logic.Btn_OKClick(*rows));
  // Only 100 rows were written. Loading with 1000 fills the rest with "0" and an empty mnemonic,
  // so index 100 is such a row and index 99 is the last one written.
  auto saved = Load_DMX_Defaults(conf.File_DMX_Default, 1000);
  ASSERT_EQ(saved.size(), 1000u);
  EXPECT_EQ(saved[100], (DMX_Def_Row{"0", ""}));
  EXPECT_EQ(saved[99], (DMX_Def_Row{"100", "ch100"}));
}

TEST_F(DmxEditor, BadValueShowsTheRowMessageAndWritesNothing) {
  DMX_Def_Table rows(512);
  // The row is counted from zero in failed_cell and from one in the message: index 16 is "row 17".
  rows[16].Default_Value = "x";
  EXPECT_FALSE(logic.Btn_OKClick(rows));
  EXPECT_EQ(messages.last_text(), "Error row 17!! Default Value must be between 0 and 255");
  EXPECT_EQ(logic.failed_cell(), (DmxCell{16, DmxColumn::Value}));
  EXPECT_FALSE(std::filesystem::exists(conf.File_DMX_Default));
}

// The cell OK's message names is the one the editor selects.
TEST_F(DmxEditor, OkNamesTheCellItsMessageSpeaksOf) {
  DMX_Def_Table rows(8);
  rows[5].Mnemonic = std::string(40, 'n');
  EXPECT_FALSE(logic.Btn_OKClick(rows));
  EXPECT_EQ(messages.last_text(), "Error row 6!! The mnemonic is longer than 32 characters");
  EXPECT_EQ(logic.failed_cell(), (DmxCell{5, DmxColumn::Mnemonic}));
  // With faults in rows 2 and 5, the earlier one is reported, so the check runs from the top and
  // stops at the first fault.
  rows[2].Default_Value = "300";
  EXPECT_FALSE(logic.Btn_OKClick(rows));
  EXPECT_EQ(logic.failed_cell(), (DmxCell{2, DmxColumn::Value}));
  rows[2].Default_Value = "3";
  rows[5].Mnemonic = "ok";
  // Once both faults are gone, OK succeeds and failed_cell clears to nullopt.
  EXPECT_TRUE(logic.Btn_OKClick(rows));
  EXPECT_EQ(logic.failed_cell(), std::nullopt);
}

// A value cell is marked by the rule OK refuses by, saying the range.
TEST_F(DmxEditor, AValueOkWouldRefuseSaysTheRange) {
  // These are refused: above 255, negative, non-numeric, empty, a percentage and a decimal.
  // Controllo_dati returns true on a fault, so it agrees with value_fault value by value.
  for (const char* bad : {"300", "999", "256", "-1", "x", "", "50%", "1.5"}) {
    EXPECT_EQ(logic.value_fault(bad), "Not a value from 0 to 255") << bad;
    EXPECT_TRUE(Controllo_dati({{bad, ""}})) << bad;
  }
  // Both ends, 0 and 255, are accepted.
  for (const char* good : {"0", "17", "255"}) {
    EXPECT_EQ(logic.value_fault(good), "") << good;
    EXPECT_FALSE(Controllo_dati({{good, ""}})) << good;
  }
}

// Defaults in place of what could not be read would be saved over it by OK.
TEST_F(DmxEditor, BrokenFilesAreReportedAndNoRowsOffered) {
  // The closing tag is missing. FormShow returns nothing, and the message names ParGen.xml.
  test::write_file(conf.File_ParGen, "<Par_Gen><DMX_Num_Channels>100</DMX_Num_Channels>");
  EXPECT_FALSE(logic.FormShow());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("ParGen.xml"), std::string::npos);
  test::write_file(conf.File_ParGen, "<Par_Gen><DMX_Num_Channels>100</DMX_Num_Channels></Par_Gen>");
  // With ParGen.xml repaired, the broken defaults file is the one named, and its bytes stay as
  // they were.
  test::write_file(conf.File_DMX_Default, "<broken>");
  EXPECT_FALSE(logic.FormShow());
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_NE(messages.shown[1].text.find("DMX_Default_Values.xml"), std::string::npos);
  EXPECT_EQ(test::read_file(conf.File_DMX_Default), "<broken>");
}

// The cap is for what comes in: a longer mnemonic a file already holds
// stays through an OK, and one typed in its place is refused.
TEST_F(DmxEditor, AMnemonicPastTheCapIsKeptUntilEdited) {
  const std::string older(40, 'o');
  // Save_DMX_Defaults writes the 40-character mnemonic directly, past the editor's 32-character
  // check.
  Save_DMX_Defaults(conf.File_DMX_Default, {{"1", older}, {"2", "b"}});
  auto rows = logic.FormShow();
  ASSERT_TRUE(rows);
  (*rows)[1].Default_Value = "3";
  // OK accepts row 0 unchanged, although it is over the cap, and saves it as it was.
  ASSERT_TRUE(logic.Btn_OKClick(*rows));
  EXPECT_EQ(Load_DMX_Defaults(conf.File_DMX_Default, 2)[0].Mnemonic, older);
  (*rows)[0].Mnemonic = std::string(40, 'n');
  // The same length typed into the row is refused, and the file keeps the earlier mnemonic.
  EXPECT_FALSE(logic.Btn_OKClick(*rows));
  EXPECT_EQ(messages.last_text(), "Error row 1!! The mnemonic is longer than 32 characters");
  EXPECT_EQ(Load_DMX_Defaults(conf.File_DMX_Default, 2)[0].Mnemonic, older);
}

TEST_F(DmxEditor, UnwritableFileIsReportedAndKeepsTheEditorOpen) {
  // This path lies inside a folder that does not exist, so the system's own error text reaches the
  // message.
  conf.File_DMX_Default = dir.file("missing/DMX_Default_Values.xml");
  EXPECT_FALSE(logic.Btn_OKClick(DMX_Def_Table(24)));
  EXPECT_NE(messages.last_text().find("No such file or directory"), std::string::npos);
}

// The editor's sheets work on the rows it shows; the configuration's file
// is left to OK.
TEST_F(DmxEditor, SheetsGoThroughTheShownRowsAndLeaveTheFileToOk) {
  DMX_Def_Table rows(4);
  // The mnemonic contains a semicolon; with commas as separators it is written unquoted.
  rows[1] = {"128", "spot; left"};
  std::string sheet = dir.file("sheets/site.csv");
  std::filesystem::create_directories(dir.file("sheets"));
  ASSERT_TRUE(logic.export_csv_to(sheet, rows));
  // Rows end in CRLF. The Register column is empty because this ParGen.xml does not map one
  // register per channel; see the export with MODBUS_SLAVE_DMX_MAP set.
  EXPECT_EQ(test::read_file(sheet), "Channel,Value,Mnemonic,Register (0-based)\r\n1,0,,\r\n"
                                    "2,128,spot; left,\r\n3,0,,\r\n4,0,,\r\n");
  // After an export, the suggestion moves to the sheet's folder and keeps the configuration's
  // name.
  EXPECT_EQ(logic.csv_suggestion(), dir.file("sheets/A.csv"));

  // The import accepts semicolons, LF line ends and a percentage. Channel 3's "50%" becomes "128",
  // as fill_level gives for 50% (255 × 0.5 = 127.5). Rows the sheet leaves out come back as they
  // were.
  test::write_file(sheet, "Channel;Value\n3;50%\n");
  auto imported = logic.import_csv_from(sheet, rows);
  ASSERT_TRUE(imported);
  EXPECT_EQ((*imported)[2].Default_Value, "128");
  EXPECT_EQ((*imported)[1], rows[1]);
  EXPECT_FALSE(std::filesystem::exists(conf.File_DMX_Default));

  // Channel 9 is beyond the four rows. The header counts as row 1, so the offending line is "row
  // 3", and nothing is imported.
  test::write_file(sheet, "Channel,Value\n2,7\n9,1\n");
  EXPECT_FALSE(logic.import_csv_from(sheet, rows));
  EXPECT_EQ(messages.last_text(), sheet + ": row 3: Channel 9 is beyond the configuration's 4 channels");
  EXPECT_FALSE(logic.import_csv_from(dir.file("sheets/missing.csv"), rows));
  EXPECT_NE(messages.last_text().find("No such file or directory"), std::string::npos);
}

TEST_F(DmxEditor, TheFileDialogsStartBesideTheLastSheet) {
  DMX_Def_Table rows(3);
  // files.answer is left unset here; both dialogs come back cancelled, return nothing and say
  // nothing.
  EXPECT_FALSE(logic.import_csv(rows)); // cancelled
  EXPECT_FALSE(logic.export_csv(rows));
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(files.asked.size(), 2u);
  EXPECT_EQ(files.asked[0].title, "Import CSV...");
  EXPECT_EQ(files.asked[0].start, conf.Conf_Dir);
  // Import also offers "All files"; export offers CSV only.
  EXPECT_EQ(files.asked[0].filter, "CSV files (*.csv);;All files (*)");
  EXPECT_EQ(files.asked[1].filter, "CSV files (*.csv)");
  std::filesystem::create_directories(dir.file("site"));
  files.answer = dir.file("site/out.csv");
  EXPECT_TRUE(logic.export_csv(rows));
  rows[0].Default_Value = "9";
  // The import reads back the sheet just exported, so the edited "9" becomes "0" again. Its dialog
  // starts in the folder of that sheet.
  auto back = logic.import_csv(rows);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, DMX_Def_Table(3));
  EXPECT_EQ(files.asked.back().start, dir.file("site"));
}

TEST_F(DmxEditor, ExportNamesRegistersWhenEachChannelHasOne) {
  // With one register per channel, the Register column counts from zero: channel 1 is register 0.
  test::write_file(conf.File_ParGen, "<P><MODBUS_SLAVE_DMX_MAP>1</MODBUS_SLAVE_DMX_MAP></P>");
  EXPECT_EQ(logic.csv_suggestion(), fs::join(conf.Conf_Dir, "A.csv"));
  std::string sheet = dir.file("out.csv");
  ASSERT_TRUE(logic.export_csv_to(sheet, DMX_Def_Table(2)));
  EXPECT_EQ(test::read_file(sheet), "Channel,Value,Mnemonic,Register (0-based)\r\n1,0,,0\r\n2,0,,1\r\n");
  EXPECT_FALSE(logic.export_csv_to(dir.file("no/such/folder/out.csv"), DMX_Def_Table(2)));
  EXPECT_FALSE(messages.shown.empty());
  const std::string par_gen = test::read_file(conf.File_ParGen);
  // ParGen.xml is refused by name before anything is written, so its bytes are unchanged.
  EXPECT_FALSE(logic.export_csv_to(conf.File_ParGen, DMX_Def_Table(2)));
  EXPECT_EQ(messages.last_text(),
            "Cannot write " + conf.File_ParGen + ": ParGen.xml is a file the configurator keeps for itself");
  EXPECT_EQ(test::read_file(conf.File_ParGen), par_gen);
}

TEST_F(DmxEditor, LeavingWithChangesAsksFirst) {
  // Without changes, leaving needs no question.
  EXPECT_TRUE(logic.may_discard(false));
  EXPECT_TRUE(messages.shown.empty());
  messages.answer_yes = false;
  // With changes, a confirm is shown and its answer decides; both calls ask.
  EXPECT_FALSE(logic.may_discard(true));
  messages.answer_yes = true;
  EXPECT_TRUE(logic.may_discard(true));
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].kind, "confirm");
  EXPECT_EQ(messages.shown[0].text, "Discard the changes made to the channel table?");
}

TEST_F(DmxEditor, FillAndRampRefusalsAreReported) {
  // 50% of 255 is 127.5, given as 128.
  EXPECT_EQ(logic.fill_level("50%"), 128);
  EXPECT_EQ(logic.fill_level("300"), std::nullopt);
  EXPECT_EQ(messages.last_text(),
            "A level is an integer from 0 to 255 or a percentage from 0% to 100%, not: 300");
  DMX_Def_Table rows(3);
  rows[2].Default_Value = "x";
  // A ramp whose end value "x" is not a level is refused, and the message names the end's channel
  // from one: index 2 is channel 3.
  EXPECT_FALSE(logic.ramp(rows, {0, 1, 2, 1}));
  EXPECT_EQ(messages.last_text(), "A ramp needs a value from 0 to 255 at both ends; see channel 3");
  // A selection that does not span two channels is refused.
  EXPECT_FALSE(logic.ramp(rows, {1, 1, 1, 1}));
  EXPECT_EQ(messages.last_text(), "Select at least two channels for a ramp");
  rows[2].Default_Value = "100";
  // From 0 to 100 over three rows, the middle row gets 0 + (100 − 0) / 2 = 50.
  EXPECT_TRUE(logic.ramp(rows, {0, 1, 2, 1}));
  EXPECT_EQ(rows[1].Default_Value, "50");
}

} // namespace
} // namespace lw
