#include "core/limits.h"
#include "folder_tree.h"
#include "core/identity.h"
#include "formats/errors.h"
#include "platform/files.h"
#include "projects/configuration_copy.h"
#include "projects/handover_file.h"
#include "projects/readable_file.h"
#include "temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace stdfs = std::filesystem;

class HandoverFile : public testing::Test {
protected:
  void SetUp() override {
    // With a ParGen.xml the folder reads as a configuration; the Lone folder at the end throws
    // without one.
    stdfs::create_directories(test::fs_path(conf + "/bin"));
    test::write_file(conf + "/ParGen.xml", "<Par_Gen/>");
  }
  test::TempDir dir;
  std::string conf = dir.file("PROJECTS/Line 3");
};

TEST_F(HandoverFile, KeepsWhatItIsGivenAndNothingWithoutIt) {
  // When no note exists, read_handover gives an empty Handover rather than throwing.
  EXPECT_EQ(read_handover(conf), Handover{});
  // Markup characters, quotes and a non-ASCII letter must survive a save and a read unchanged.
  const Handover given{"Opera <North> & \"Hall\"", "Stadt Köln", "J. Doe"};
  save_handover(conf, given);
  EXPECT_EQ(read_handover(conf), given);
  // The file is one of the configuration's own: read for a copy or a zip,
  // and checked as a reader takes it.
  const ConfigurationFiles files = read_configuration(conf);
  // Found by its place among the files read_configuration gathers, which shows the note counts as
  // one of the configuration's own.
  const auto kept = std::ranges::find(files, std::string("handover.xml"), &ConfigurationFile::place);
  ASSERT_NE(kept, files.end());
  EXPECT_EQ(unreadable_reason(*kept), std::nullopt);
  // unreadable_reason judges a file by its place and bytes, and a truncated note gets a reason.
  EXPECT_NE(unreadable_reason({"handover.xml", "<Handover><Site>"}), std::nullopt);
}

TEST_F(HandoverFile, KeepsEachAsOneLineOfItsLength) {
  // Each pair is what was typed and what is kept. Ends are trimmed and a tab inside becomes a
  // space. Line breaks, control characters and invalid UTF-8 bytes each become '?'. Text longer
  // than kHandoverFieldChars is cut to that many characters and ends with an ellipsis.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  Hall 3\t ", "Hall 3"},
      {"a\nb\rc\x1b]0;x\x07", "a?b?c?]0;x?"},
      {"tab\tin", "tab in"},
      {"\xFF\xFEz", "??z"},
      {std::string(kHandoverFieldChars + 5, 'x'), std::string(kHandoverFieldChars, 'x') + "\xE2\x80\xA6"},
  };
  // Each case is checked on handover_field alone and again after a save and a read.
  for (const auto& [typed, kept] : cases) {
    EXPECT_EQ(handover_field(typed), kept);
    save_handover(conf, {typed, {}, {}});
    EXPECT_EQ(read_handover(conf).site, kept);
  }
}

TEST_F(HandoverFile, ReadsOnlyWhatItsReaderTakes) {
  const std::string path = conf + "/handover.xml";
  // Another root or a field holding markup says nothing of it.
  test::write_file(path, "<Other><Site>x</Site></Other>");
  EXPECT_EQ(read_handover(conf), Handover{});
  // Markup inside Site empties that field only; Engineer is still read.
  test::write_file(path, "<Handover><Site><b>x</b></Site><Engineer>E</Engineer></Handover>");
  EXPECT_EQ(read_handover(conf), (Handover{"", "", "E"}));
  // A truncated document, a file one byte over kMaxHandoverBytes, and a DOCTYPE each throw rather
  // than giving an empty note.
  for (const std::string& bad : {std::string("<Handover><Site>"), std::string(kMaxHandoverBytes + 1, ' '),
                                 std::string("<!DOCTYPE x><Handover/>")}) {
    test::write_file(path, bad);
    EXPECT_THROW(read_handover(conf), FileError) << bad.substr(0, 20);
  }
  // A folder in the note's place makes both reading and saving throw.
  stdfs::remove(test::fs_path(path));
  stdfs::create_directory(test::fs_path(path));
  EXPECT_THROW(read_handover(conf), FileError);
  EXPECT_THROW(save_handover(conf, {"x", {}, {}}), FileError);
}

TEST_F(HandoverFile, NeverReadsOrWritesThroughALink) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need a privilege Windows rarely grants";
#else
  const std::string target = dir.file("elsewhere.xml");
  test::write_file(target, "<Handover><Site>theirs</Site></Handover>");
  std::error_code ec;
  // The test is skipped where links can't be made. Otherwise both calls must throw, and the link's
  // target must keep its bytes.
  stdfs::create_symlink(test::fs_path(target), test::fs_path(conf + "/handover.xml"), ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  EXPECT_THROW(read_handover(conf), FileError);
  EXPECT_THROW(save_handover(conf, {"mine", {}, {}}), FileError);
  EXPECT_EQ(test::read_file(target), "<Handover><Site>theirs</Site></Handover>");
#endif
}

// A copy keeps who it was handed to; the note alone makes no configuration.
TEST_F(HandoverFile, GoesWithACopyAndMakesNoConfigurationAlone) {
  save_handover(conf, {"Hall", "Acme", "Eve"});
  // nullopt means the copy succeeded.
  ASSERT_EQ(duplicate_configuration(conf, "Line 4"), std::nullopt);
  EXPECT_EQ(read_handover(dir.file("PROJECTS/Line 4")), (Handover{"Hall", "Acme", "Eve"}));
  const std::string lone = dir.file("PROJECTS/Lone");
  stdfs::create_directories(test::fs_path(lone));
  save_handover(lone, {"Hall", {}, {}});
  EXPECT_THROW(read_configuration(lone), FileError);
}

// Replaced from a template that names nobody, a unit keeps who it was handed
// to; a template that does name someone replaces it, as its other files.
TEST_F(HandoverFile, StaysWhenAReplaceBringsNone) {
  save_handover(conf, {"Hall", "Acme", "Eve"});
  ConfigurationFiles files = read_configuration(conf);
  // The files lack the note, so the replace must leave the unit's own note. Adding a note to the
  // files then makes the replace take it.
  std::erase_if(files, [](const ConfigurationFile& f) { return f.place == kHandoverFile; });
  const std::string name = fs::file_name(conf);
  ASSERT_EQ(replace_configuration(dir.file("PROJECTS"), name, files), std::nullopt);
  EXPECT_EQ(read_handover(conf), (Handover{"Hall", "Acme", "Eve"}));
  files.push_back({std::string(kHandoverFile), "<Handover><Site>Plant</Site></Handover>"});
  ASSERT_EQ(replace_configuration(dir.file("PROJECTS"), name, files), std::nullopt);
  EXPECT_EQ(read_handover(conf).site, "Plant");
}

} // namespace
} // namespace lw
