/*
 * Tests the general-parameters editor's logic on configuration A, which the fixture opens in
 * SetUp. FormShow loads the stored set, or reports a file that will not parse and returns nothing.
 * Btn_OKClick runs the field checks first; a failure shows a box and writes nothing. It then
 * gathers addressing notes against the other configurations in PROJECTS. Notes not yet shown block
 * the save and appear through notes_text instead of a box. An OK that brings no new note saves the
 * set.
 */
#include "program_folder.h"
#include "window_logic/par_gen_editor.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

class ParGenEditor : public testing::Test, public test::ProgramFolder {
protected:
  void SetUp() override { open_configuration("A"); }
  ParGenEditorLogic logic{folders, conf, catalogue, messages};
};

TEST_F(ParGenEditor, OkSavesAValidSet) {
  Par_Gen_Set s = logic.FormShow().value();
  s.Ethernet_GAT1 = "abc"; // not tested while the gateway is off
  ASSERT_TRUE(logic.Btn_OKClick(s));
  EXPECT_TRUE(messages.shown.empty());
  // Reading the file back shows the saved set holds the unchecked gateway value.
  EXPECT_EQ(Load_Par_Gen(conf.File_ParGen).Ethernet_GAT1, "abc");
}

TEST_F(ParGenEditor, FailingTestShowsItsMessageAndWritesNothing) {
  Par_Gen_Set s;
  // A default set with a third IP octet of 256 fails before anything is written.
  s.Ethernet_IP3 = "256";
  EXPECT_FALSE(logic.Btn_OKClick(s));
  EXPECT_EQ(messages.last_text(), "Error Ethernet!! IP Address 3 must be between 0 and 255");
  EXPECT_FALSE(std::filesystem::exists(conf.File_ParGen));
}

TEST_F(ParGenEditor, BrokenFileIsReportedAndNoSetOffered) {
  test::write_file(conf.File_ParGen, "<Par_Gen><DMX_DMX>0</Par_Gen>");
  EXPECT_EQ(logic.FormShow(), std::nullopt);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, "error");
  EXPECT_NE(messages.shown[0].text.find("line 1"), std::string::npos) << messages.shown[0].text;
}

TEST_F(ParGenEditor, UnwritableFileIsReported) {
  // The folder does not exist, so the write fails with the system's error text.
  conf.File_ParGen = dir.file("gone/ParGen.xml");
  EXPECT_FALSE(logic.Btn_OKClick(Par_Gen_Set()));
  EXPECT_NE(messages.last_text().find("No such file or directory"), std::string::npos);
}

// Another configuration of PROJECTS holding an address already.
void store_address(test::ProgramFolder& f, const std::string& name, const std::string& ip4) {
  // Writes a default set whose only change is the last IP octet, under PROJECTS/name.
  std::filesystem::create_directories(f.dir.file("PROJECTS/" + name));
  Par_Gen_Set other;
  other.Ethernet_IP4 = ip4;
  Save_Par_Gen(f.dir.file("PROJECTS/" + name + "/ParGen.xml"), other);
}

TEST_F(ParGenEditor, NewNotesAreShownFirstAndOkAgainSaves) {
  store_address(*this, "B", "5");
  store_address(*this, "C", "6");
  Par_Gen_Set s = logic.FormShow().value();
  s.Ethernet_IP4 = "5";
  s.Ethernet_EN_GAT = true;
  s.Ethernet_GAT3 = "9";
  EXPECT_FALSE(logic.Btn_OKClick(s));
  EXPECT_TRUE(messages.shown.empty()); // notes, not a message box
  EXPECT_FALSE(std::filesystem::exists(conf.File_ParGen));
  EXPECT_EQ(logic.notes_text(), "Addressing notes; OK again saves the settings as they are:\n"
                                "A: gateway 192.168.9.1 is outside subnet 192.168.0.0/255.255.255.0\n"
                                "A, B: the same IP address 192.168.0.5");
  // Moving to C's address brings a note not shown yet: shown, not saved.
  s.Ethernet_IP4 = "6";
  // Moving to .6 clashes with C, a note not shown before, so the set is again not saved.
  EXPECT_FALSE(logic.Btn_OKClick(s));
  EXPECT_FALSE(std::filesystem::exists(conf.File_ParGen));
  EXPECT_NE(logic.notes_text().find("A, C: the same IP address 192.168.0.6"), std::string::npos);
  // OK again: the same notes, so the set is saved as it is.
  EXPECT_TRUE(logic.Btn_OKClick(s));
  EXPECT_EQ(Load_Par_Gen(conf.File_ParGen), s);
  // A fresh showing starts without notes.
  logic.FormShow();
  EXPECT_EQ(logic.notes_text(), "");
}

// The first OK shows the gateway note and the clash with B. Once the gateway is fixed, only the
// clash is left. It was already shown, so the save happens at once and notes_text keeps that one
// note.
TEST_F(ParGenEditor, FewerNotesThanShownSaveAtOnce) {
  store_address(*this, "B", "5");
  Par_Gen_Set s = logic.FormShow().value();
  s.Ethernet_EN_GAT = true;
  s.Ethernet_GAT3 = "9";
  EXPECT_FALSE(logic.Btn_OKClick(s));
  s.Ethernet_GAT3 = "0";
  EXPECT_TRUE(logic.Btn_OKClick(s));
  EXPECT_EQ(logic.notes_text(), "Addressing notes; OK again saves the settings as they are:\n"
                                "A, B: the same IP address 192.168.0.5");
}

// Neither a configuration without ParGen.xml nor one whose file is broken
// tells an address; the same Modbus ID is no clash.
TEST_F(ParGenEditor, WithoutNotesOkSavesAtOnce) {
  // Fresh has no ParGen.xml and Broken's file is unclosed, so neither adds an address. "Same ID"
  // only shares the default Modbus ID.
  std::filesystem::create_directories(dir.file("PROJECTS/Fresh"));
  std::filesystem::create_directories(dir.file("PROJECTS/Broken"));
  test::write_file(dir.file("PROJECTS/Broken/ParGen.xml"), "<Par_Gen><Ethernet_IP4>5");
  store_address(*this, "Same ID", "6");
  EXPECT_TRUE(logic.Btn_OKClick(logic.FormShow().value()));
  EXPECT_EQ(logic.notes_text(), "");
  EXPECT_TRUE(messages.shown.empty());
}

// The DMX check fails, so the notes are never gathered and notes_text stays empty.
TEST_F(ParGenEditor, AFailingTestComesBeforeTheNotes) {
  store_address(*this, "B", "5");
  Par_Gen_Set s;
  s.DMX_Num_Channels = "20";
  EXPECT_FALSE(logic.Btn_OKClick(s));
  EXPECT_EQ(messages.last_text(), "Error DMX!! Channel Number must be between 24 and 512");
  EXPECT_EQ(logic.notes_text(), "");
}

// The captions are numbered from 1 by group index, and the & is kept in the text.
TEST_F(ParGenEditor, GroupCaptionsAreNumbered) {
  // The header shows the caption's Alt key.
  EXPECT_EQ(logic.group_caption(0), "1. &DMX");
  EXPECT_EQ(logic.group_caption(1), "2. &Modbus Slave");
  EXPECT_EQ(logic.group_caption(2), "3. &Ethernet");
}

} // namespace
} // namespace lw
