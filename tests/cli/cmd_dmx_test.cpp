/*
 * Exercises the dmx export and dmx import subcommands against a configuration folder inside a
 * temporary program folder. Before each test, the fixture sets the configuration to 4 channels in
 * ParGen.xml. map_channels_to_registers reloads that file and saves it with register mapping on,
 * which fills the export's 0-based register column. The tests check the CSV text, the exit
 * statuses (0 done, 1 could not write, 2 bad input), that refused or failed runs leave the files
 * as they were, and that an export imported into another configuration gives an identical XML
 * file.
 */
#include "cli_run.h"
#include "params/dmx_defaults.h"
#include "params/par_gen.h"
#include "program_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace stdfs = std::filesystem;

using test::CliRun;
using test::run_cli;

class CliDmx : public testing::Test, public test::ProgramFolder {
protected:
  void SetUp() override {
    open_configuration("Line 3");
    Par_Gen_Set set;
    set.DMX_Num_Channels = "4";
    Save_Par_Gen(conf + "/ParGen.xml", set);
  }
  void map_channels_to_registers() {
    Par_Gen_Set set = Load_Par_Gen(conf + "/ParGen.xml");
    set.MODBUS_SLAVE_DMX_MAP = true;
    Save_Par_Gen(conf + "/ParGen.xml", set);
  }
  // dir belongs to the ProgramFolder base, which is built before these members, so it is usable
  // here; table and sheet need conf, so conf must stay declared first.
  std::string conf = dir.file("PROJECTS/Line 3");
  std::string table = conf + "/DMX_Default_Values.xml";
  std::string sheet = dir.file("patch.csv");
};

TEST_F(CliDmx, ExportWritesOneRowPerChannelToStandardOutputOrAFile) {
  // Only two rows are saved but the configuration has 4 channels, so channels 3 and 4 export as
  // value 0 with an empty mnemonic. "Pan, fine" comes out quoted because of its comma, every row
  // ends in CRLF, and the register column stays empty while mapping is off.
  Save_DMX_Defaults(table, {{"10", "Dimmer"}, {"0", "Pan, fine"}});
  CliRun r = run_cli(dir.path(), {"dmx", "export", conf});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Channel,Value,Mnemonic,Register (0-based)\r\n"
                   "1,10,Dimmer,\r\n2,0,\"Pan, fine\",\r\n3,0,,\r\n4,0,,\r\n");
  // With mapping on, each register is the channel minus one, so channel 1 gives 0 and channel 4
  // gives 3. With -o, standard output carries only the written path and a newline.
  map_channels_to_registers();
  r = run_cli(dir.path(), {"dmx", "export", conf, "-o", sheet});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, sheet + "\n");
  EXPECT_EQ(test::read_file(sheet), "Channel,Value,Mnemonic,Register (0-based)\r\n"
                                    "1,10,Dimmer,0\r\n2,0,\"Pan, fine\",1\r\n3,0,,2\r\n4,0,,3\r\n");
}

TEST_F(CliDmx, ExportFailures) {
  EXPECT_EQ(run_cli(dir.path(), {"dmx", "export", dir.file("none")}).status, 2);
  // An unclosed root element makes the table unreadable; the message must name the file so the
  // user knows which one to repair.
  test::write_file(table, "<DMX_Default_Values>");
  CliRun r = run_cli(dir.path(), {"dmx", "export", conf});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("DMX_Default_Values.xml"), std::string::npos) << r.err;
  // The table is removed so the next run fails only on the target path; a path under the
  // configuration's bin folder is refused with status 1 and prints nothing.
  stdfs::remove(table);
  r = run_cli(dir.path(), {"dmx", "export", conf, "-o", conf + "/bin"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

// A slip of -o never turns a configuration's own file into a sheet, wherever
// the path points.
TEST_F(CliDmx, ExportNeverWritesOverTheConfiguratorsOwnFiles) {
  Save_DMX_Defaults(table, {{"10", "Dimmer"}});
  const std::string before = test::read_file(table);
  const std::string par_gen = test::read_file(conf + "/ParGen.xml");
  // Every target is either an existing configurator file or one whose name or folder it reserves,
  // including paths with "." segments and other letter cases. Each must be refused with status 1
  // and one of the two messages.
  for (std::string target : {table, conf + "/./ParGen.xml", dir.file("elsewhere/bank.bin"),
                             dir.file("Loomwork.xml"), conf + "/update-log.csv", conf + "/bin/sent/any.csv",
                             dir.file("loomwork-cli"), dir.file("loomwork.exe"),
                             // in another case, as Windows takes them
                             conf + "/PARGEN.XML", conf + "/bin/Bank.BIN", conf + "/BIN/SENT/any.csv"}) {
    CliRun r = run_cli(dir.path(), {"dmx", "export", conf, "-o", target});
    EXPECT_EQ(r.status, 1) << target;
    EXPECT_TRUE(r.err.starts_with("loomwork-cli dmx export: Cannot write " + target + ": ")) << r.err;
    EXPECT_TRUE(r.err.find("is a file the configurator keeps for itself") != std::string::npos ||
                r.err.find("keeps the images sent to the device as they were") != std::string::npos)
        << r.err;
  }
  // The files are compared after the loop, so no refused attempt may have touched them or created
  // bank.bin.
  EXPECT_EQ(test::read_file(table), before);
  EXPECT_EQ(test::read_file(conf + "/ParGen.xml"), par_gen);
  EXPECT_FALSE(stdfs::exists(dir.file("elsewhere/bank.bin")));
}

TEST_F(CliDmx, ImportWritesTheTableAndSaysHowManyChannelsChanged) {
  Save_DMX_Defaults(table, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  // The sheet starts with a UTF-8 byte-order mark, uses semicolons, and puts Value before Channel.
  // 50% of 255 becomes 128. Channel 2 already holds 2 and channel 3 is absent, so only channels 1
  // and 4 count as changed, and mnemonics keep their old text because the sheet has no Mnemonic
  // column.
  test::write_file(sheet, "\xEF\xBB\xBF"
                          "Value;Channel\r\n50%;4\r\n2;2\r\n0;1\r\n");
  CliRun r = run_cli(dir.path(), {"dmx", "import", conf, sheet});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2 channels changed\n");
  EXPECT_EQ(Load_DMX_Defaults(table, 4), (DMX_Def_Table{{"0", "a"}, {"2", "b"}, {"3", "c"}, {"128", "d"}}));
  // Channel 3's value is already 3, so the change counted here is its mnemonic going from c to C,
  // and the count is written in the singular.
  test::write_file(sheet, "Channel,Value,Mnemonic\n3,3,C\n");
  r = run_cli(dir.path(), {"dmx", "import", conf, sheet});
  EXPECT_EQ(r.out, "1 channel changed\n");
}

TEST_F(CliDmx, ABadSheetChangesNothing) {
  Save_DMX_Defaults(table, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  std::string before = test::read_file(table);
  // Each bad sheet has a valid row 2 before its bad row 3 (the header counts as row 1), so an
  // unchanged table shows that the whole sheet is checked before anything is written.
  for (const auto& [text, why] : std::vector<std::pair<std::string, std::string>>{
           {"Channel,Value\n1,9\n2,300\n", "row 3: Value 300 must be between 0 and 255"},
           {"Channel,Value\n1,9\n5,1\n", "row 3: Channel 5 is beyond the configuration's 4 channels"},
           {"Channel,Value\n1,9\n1,8\n", "row 3: Channel 1 is given twice (first in row 2)"},
           {"", "the sheet is empty"}}) {
    test::write_file(sheet, text);
    CliRun r = run_cli(dir.path(), {"dmx", "import", conf, sheet});
    EXPECT_EQ(r.status, 2) << text;
    EXPECT_EQ(r.err, "loomwork-cli dmx import: " + sheet + ": " + why + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(test::read_file(table), before);
  }
  // A missing sheet and a missing configuration are both input errors, status 2.
  EXPECT_EQ(run_cli(dir.path(), {"dmx", "import", conf, dir.file("missing.csv")}).status, 2);
  EXPECT_EQ(run_cli(dir.path(), {"dmx", "import", dir.file("none"), sheet}).status, 2);
}

TEST_F(CliDmx, ASheetThatChangesNothingLeavesNoFileBehind) {
  // SetUp writes no DMX table, and a header-only sheet changes nothing, so no table file may be
  // created.
  test::write_file(sheet, "Channel,Value\n");
  CliRun r = run_cli(dir.path(), {"dmx", "import", conf, sheet});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "0 channels changed\n");
  EXPECT_FALSE(stdfs::exists(table));
}

TEST_F(CliDmx, ImportThatCantBeWrittenIsStatusOne) {
  Save_DMX_Defaults(table, DMX_Def_Table(4));
  // Removing the owner's write permission makes saving fail; that is status 1, and the earlier
  // table must still load unchanged.
  stdfs::permissions(table, stdfs::perms::owner_write, stdfs::perm_options::remove);
  test::write_file(sheet, "Channel,Value\n1,9\n");
  CliRun r = run_cli(dir.path(), {"dmx", "import", conf, sheet});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Load_DMX_Defaults(table, 4), DMX_Def_Table(4));
}

TEST_F(CliDmx, ExportedAndImportedElsewhereGivesTheSameFile) {
  map_channels_to_registers();
  // The mnemonics hold a quote, a semicolon, a non-ASCII letter and surrounding spaces, to test
  // that quoting and encoding survive the round trip.
  Save_DMX_Defaults(table, {{"255", "Spot \"A\"; left"}, {"0", ""}, {"17", "Grün"}, {"128", " x "}});
  ASSERT_EQ(run_cli(dir.path(), {"dmx", "export", conf, "-o", sheet}).status, 0);
  open_configuration("Line 4");
  std::string other = dir.file("PROJECTS/Line 4");
  stdfs::copy_file(conf + "/ParGen.xml", other + "/ParGen.xml");
  CliRun r = run_cli(dir.path(), {"dmx", "import", other, sheet});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "3 channels changed\n");
  EXPECT_EQ(test::read_file(other + "/DMX_Default_Values.xml"), test::read_file(table));
  // Importing the sheet back into its own source changes nothing.
  EXPECT_EQ(run_cli(dir.path(), {"dmx", "import", conf, sheet}).out, "0 channels changed\n");
}

} // namespace
} // namespace lw
