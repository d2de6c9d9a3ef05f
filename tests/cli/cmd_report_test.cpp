#include "cli_run.h"
#include "platform/files.h"
#include "sheet_fixture.h"
#include "site_units.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <pugixml.hpp>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using test::log_line;
using test::rows_of;
using test::run_cli;
using test::section;
using test::Sheet;

class CliReport : public Sheet {};

TEST_F(CliReport, WritesHtmlInTheChosenLanguage) {
  test::write_file(dir.file("LANGUAGE/Deutsch.lng"),
                   test::read_file(std::string(LOOMWORK_SOURCE) + "/LANGUAGE/Deutsch.lng"));
  auto r = run_cli(dir.path(), {"report", conf.Conf_Dir, "-o", dir.file("s.html"), "--language", "Deutsch"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir.file("s.html") + "\n");
  std::string html = test::read_file(dir.file("s.html"));
  EXPECT_NE(html.find("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"de\">"), std::string::npos);
  EXPECT_NE(html.find("<h2>Kommunikationsparameter</h2>"), std::string::npos);
}

TEST_F(CliReport, RefusesWhatItCantDo) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"report", conf.Conf_Dir}, "usage: report CONF_DIR -o FILE"},
      {{"report", conf.Conf_Dir, "-o", dir.file("s.txt")}, "a sheet is written as .pdf, .html or .htm"},
      {{"report", dir.file("nowhere"), "-o", dir.file("s.html")}, "is not a folder"},
      {{"report", conf.Conf_Dir, "-o", dir.file("s.html"), "--language", "../English"},
       "no language ../English"},
      // A name that would retitle the terminal is shown, not obeyed.
      {{"report", conf.Conf_Dir, "-o", dir.file("s.html"), "--language",
        "\x1b]0;owned\x07"
        "Deutsch"},
       "no language "},
      // In-process the companion has no PDF writer, as on a build without Qt.
      {{"report", conf.Conf_Dir, "-o", dir.file("s.pdf")}, "writes no PDF"},
  };
  for (const auto& [args, says] : cases) {
    auto r = run_cli(dir.path(), args);
    EXPECT_EQ(r.status, 2) << args.back();
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << r.err;
    EXPECT_FALSE(stdfs::exists(dir.file("s.pdf")));
  }
  EXPECT_FALSE(stdfs::exists(dir.file("s.txt")));
}

// Neither a link nor a folder that is no configuration turns into a sheet.
TEST_F(CliReport, NeverWritesThroughALinkToTheConfiguratorsFiles) {
  const std::string par_gen = test::read_file(conf.File_ParGen);
  std::error_code ec;
  stdfs::create_symlink(stdfs::path(conf.File_ParGen), stdfs::path(dir.file("sheet.html")), ec);
  if (ec) GTEST_SKIP() << "no symbolic links here: " << ec.message();
  stdfs::create_directory_symlink(stdfs::path(conf.Conf_Dir) / "bin", stdfs::path(dir.file("out")), ec);
  ASSERT_FALSE(ec) << ec.message();
  stdfs::create_directories(conf.Conf_Dir + "/bin/sent");
  for (const std::string& target : {dir.file("sheet.html"), dir.file("out/sent/x.html")}) {
    auto r = run_cli(dir.path(), {"report", conf.Conf_Dir, "-o", target});
    EXPECT_EQ(r.status, 1) << target;
    EXPECT_TRUE(r.err.starts_with("loomwork-cli report: Cannot write " + target + ": ")) << r.err;
  }
  EXPECT_EQ(test::read_file(conf.File_ParGen), par_gen);
  EXPECT_TRUE(stdfs::is_empty(conf.Conf_Dir + "/bin/sent"));
}

TEST_F(CliReport, AFolderThatIsNoConfigurationIsRefused) {
  for (const std::string& folder : {dir.file("PROJECTS"), conf.Conf_Dir + "/bin", dir.path()}) {
    auto r = run_cli(dir.path(), {"report", folder, "-o", dir.file("s.html")});
    EXPECT_EQ(r.status, 2) << folder;
    EXPECT_NE(r.err.find("no configuration there"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(stdfs::exists(dir.file("s.html")));
}

namespace {
#ifndef _WIN32
// What the companion's own PDF says, with Qt's PDF writer when it was built
// with one, as pdftotext reads it back: `arguments` after the program, each
// quoted for the shell. Nullopt with why_not set when this machine can't
// tell, or with a failure added when the companion failed.
std::optional<std::string> companion_pdf_text(const std::string& program, const std::string& arguments,
                                              const test::TempDir& dir, std::string& why_not) {
  const std::string pdf = dir.file("read.pdf"), err = dir.file("err.txt"), text = dir.file("read.txt");
  const std::string run =
      "\"" + program + "\" " + arguments + " -o \"" + pdf + "\" >/dev/null 2>\"" + err + "\"";
  const int status = WEXITSTATUS(std::system(run.c_str()));
  if (status == 2 && test::read_file(err).find("writes no PDF") != std::string::npos) {
    why_not = "this companion was built without a PDF writer";
    return std::nullopt;
  }
  if (status != 0) {
    ADD_FAILURE() << status << ": " << test::read_file(err);
    return std::nullopt;
  }
  const std::string read = "pdftotext \"" + pdf + "\" \"" + text + "\" 2>/dev/null";
  if (WEXITSTATUS(std::system(read.c_str())) == 127) {
    why_not = "no pdftotext (poppler-utils) here";
    return std::nullopt;
  }
  return test::read_file(text);
}
#endif

// The label-and-value rows of the sheet's head, as HTML gives them.
std::map<std::string, std::string> head_of(const std::string& html) {
  pugi::xml_document parsed;
  EXPECT_TRUE(parsed.load_string(html.c_str()));
  std::map<std::string, std::string> head;
  for (auto row : parsed.select_nodes("(//table[@class='pairs hand'])[1]/tbody/tr"))
    head[row.node().child_value("th")] = row.node().child_value("td");
  return head;
}
} // namespace

// The options name who and where for this sheet only: the companion
// stores nothing it wasn't asked to.
TEST_F(CliReport, TheHeadTakesHandoverXmlAndTheOptionsOverIt) {
  const std::string kept =
      "<Handover><Site>Hall</Site><Customer>Acme</Customer><Engineer>Eve</Engineer></Handover>";
  test::write_file(conf.Conf_Dir + "/handover.xml", kept);
  auto r = run_cli(dir.path(), {"report", conf.Conf_Dir, "-o", dir.file("s.html"), "--customer",
                                "City <of> \x1b[31mLeeds", "--engineer", "Bob"});
  ASSERT_EQ(r.status, 0) << r.err;
  auto head = head_of(test::read_file(dir.file("s.html")));
  EXPECT_EQ(head["Site"], "Hall");
  EXPECT_EQ(head["Customer"], "City <of> ?[31mLeeds");
  EXPECT_EQ(head["Engineer"], "Bob");
  EXPECT_EQ(head["Device serial number"], "");
  EXPECT_EQ(head["Firmware"], "");
  EXPECT_EQ(test::read_file(conf.Conf_Dir + "/handover.xml"), kept);
  stdfs::remove(conf.Conf_Dir + "/handover.xml");
  r = run_cli(dir.path(), {"report", conf.Conf_Dir, "-o", dir.file("s.html"), "--site-name", "Opera"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(head_of(test::read_file(dir.file("s.html")))["Site"], "Opera");
  EXPECT_FALSE(stdfs::exists(conf.Conf_Dir + "/handover.xml"));
  // A file that can't be read makes no sheet: its error is the one to mend.
  test::write_file(conf.Conf_Dir + "/handover.xml", "<Handover><Site>");
  r = run_cli(dir.path(), {"report", conf.Conf_Dir, "-o", dir.file("t.html"), "--site-name", "Opera"});
  EXPECT_EQ(r.status, 2); // as any file of the configuration that can't be read
  EXPECT_NE(r.err.find("handover.xml"), std::string::npos) << r.err;
  EXPECT_FALSE(stdfs::exists(dir.file("t.html")));
}

// 512 channels on the pages of the companion's own PDF, read back as text:
// in three blocks a page they take four pages, and no word is broken.
class CliReport512 : public Sheet {
protected:
  void SetUp() override {
    Sheet::SetUp();
    Par_Gen_Set set = Load_Par_Gen(conf.File_ParGen);
    set.DMX_Num_Channels = "512";
    set.MODBUS_SLAVE_DMX_MAP = false;
    Save_Par_Gen(conf.File_ParGen, set);
    DMX_Def_Table table(512);
    table[511] = {"3", "Haze"};
    Save_DMX_Defaults(conf.File_DMX_Default, table);
    test::write_file(dir.file("LANGUAGE/Deutsch.lng"),
                     test::read_file(std::string(LOOMWORK_SOURCE) + "/LANGUAGE/Deutsch.lng"));
  }
};

TEST_F(CliReport512, HtmlHasABandOfThreeBlocksForEachPage) {
  auto r = run_cli(dir.path(), {"report", conf.Conf_Dir, "-o", dir.file("s.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  pugi::xml_document parsed;
  ASSERT_TRUE(parsed.load_string(test::read_file(dir.file("s.html")).c_str()));
  auto bands = parsed.select_nodes("//table[@class='data band']");
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_EQ(bands.first().node().select_nodes("thead/tr/th").size(), 9u);
  EXPECT_EQ(bands.first().node().select_nodes("tbody/tr").size(), std::size_t(kSheetChannelBlockRows));
  const std::string last = bands[3].node().select_node("tbody/tr[last()]").node().child_value("td");
  EXPECT_EQ(last, "441"); // 107 left: 36, 36 and 35 down each block
}

TEST_F(CliReport512, ThePdfReadsBackInEnglishAndGerman) {
#ifdef _WIN32
  GTEST_SKIP() << "pdftotext is a program of the Linux build; under Wine there is none";
#else
  struct Case {
    std::vector<std::string> language;
    std::vector<std::string> words; // each whole, in every heading row
    std::string signature;
  };
  const std::vector<Case> cases = {
      {{}, {"Channel", "Default", "Mnemonic"}, "Signature"},
      {{"--language", "Deutsch"}, {"Kanal", "Vorgabewert", "Bezeichnung"}, "Unterschrift"}};
  // A copy of the companion beside the fixture's LANGUAGE folder, where it
  // looks for the languages.
  const std::string companion = dir.file("loomwork-cli");
  stdfs::copy_file(test::fs_path(LOOMWORK_CLI), test::fs_path(companion));
  for (const Case& c : cases) {
    std::string arguments = "report \"" + conf.Conf_Dir + "\" --engineer \"J. Doe\"";
    for (const std::string& a : c.language)
      arguments += " " + a;
    std::string why_not;
    const std::optional<std::string> text = companion_pdf_text(companion, arguments, dir, why_not);
    if (!text && !why_not.empty()) GTEST_SKIP() << why_not;
    ASSERT_TRUE(text);
    // Each page ends in a form feed; a cell that wraps does so at a space.
    std::vector<std::string> pages{""};
    for (char ch : *text) {
      if (ch == '\f')
        pages.emplace_back();
      else
        pages.back() += (ch == '\n' || ch == '\r') ? ' ' : ch;
    }
    if (pages.back().empty()) pages.pop_back();
    std::size_t with_channels = 0;
    for (const std::string& page : pages) {
      std::size_t at = 0, seen = 0;
      while ((at = page.find(c.words[2], at)) != std::string::npos) {
        ++seen;
        ++at;
      }
      if (seen == 0) continue;
      ++with_channels;
      EXPECT_EQ(seen, 3u) << page;
      for (const std::string& word : c.words)
        EXPECT_NE(page.find(word), std::string::npos) << word << "\n" << page;
    }
    EXPECT_EQ(with_channels, 4u) << c.signature;
    EXPECT_LE(pages.size(), 6u);
    EXPECT_NE(pages.back().find(c.signature), std::string::npos) << pages.back();
    EXPECT_NE(pages.back().find("J. Doe"), std::string::npos) << pages.back();
    EXPECT_NE(pages.front().find("J. Doe"), std::string::npos) << pages.front();
    EXPECT_NE(pages.front().find(c.language.empty() ? "Page 1 of " : "Seite 1 von "), std::string::npos)
        << pages.front();
  }
#endif
}

// The site beside the sheet's configuration: one unit step 4 would refuse.
class CliReportSite : public Sheet {
protected:
  void SetUp() override {
    Sheet::SetUp();
    Par_Gen_Set refused = test::set_at("10.0.0.8");
    refused.MODBUS_SLAVE_IDDEVICE = "0";
    test::write_unit(dir.file("PROJECTS"), "Refused", refused);
  }
};

TEST_F(CliReportSite, WritesEveryUnitOfThePROJECTSBesideTheProgram) {
  auto r = run_cli(dir.path(), {"report", "--site", "-o", dir.file("site.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir.file("site.html") + "\n");
  const std::string html = test::read_file(dir.file("site.html"));
  pugi::xml_document parsed;
  auto result = parsed.load_string(html.c_str());
  ASSERT_TRUE(result) << result.description() << " at " << result.offset;
  EXPECT_STREQ(parsed.child("html").child("head").child_value("title"), "Site Report");
  std::vector<std::string> headings;
  for (auto h : parsed.select_nodes("//h2"))
    headings.push_back(h.node().child_value());
  EXPECT_EQ(headings, (std::vector<std::string>{"Site", "Units", "Remarks", "Addressing Notes"}));
  std::vector<std::vector<std::string>> rows;
  for (auto tr : parsed.select_nodes("//table[@class='data']/tbody/tr")) {
    rows.emplace_back();
    for (auto td : tr.node().children("td"))
      rows.back().push_back(td.child_value());
  }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], "Hall & 'B'");
  EXPECT_EQ(rows[0][2], "192.168.0.77");
  EXPECT_EQ(rows[0][7], "Never sent");
  EXPECT_EQ(rows[1][0], "Refused");
  EXPECT_EQ(rows[1][7], "Refused");
}

// Refused before anything is written, each with the status of a usage error.
TEST_F(CliReportSite, RefusesWhatItCantDo) {
  test::TempDir bare; // a program folder without PROJECTS
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"usage: report --site [PROJECTS_DIR] -o FILE", {"report", "--site"}},
      {"is not a folder", {"report", "--site", dir.file("nowhere"), "-o", dir.file("s.html")}},
      {"a sheet is written as .pdf, .html or .htm", {"report", "--site", "-o", dir.file("s.txt")}},
      {"no language Klingon", {"report", "--site", "-o", dir.file("s.html"), "--language", "Klingon"}},
      // In-process the companion has no PDF writer, as on a build without Qt.
      {"writes no PDF", {"report", "--site", "-o", dir.file("s.pdf")}},
  };
  for (const auto& [says, args] : cases) {
    auto r = run_cli(dir.path(), args);
    EXPECT_EQ(r.status, 2) << says;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  }
  auto no_projects = run_cli(bare.path(), {"report", "--site", "-o", bare.file("s.html")});
  EXPECT_EQ(no_projects.status, 2);
  EXPECT_NE(no_projects.err.find(test::native("PROJECTS") + " is not a folder"), std::string::npos)
      << no_projects.err;
  for (const char* name : {"s.html", "s.txt", "s.pdf"})
    EXPECT_FALSE(stdfs::exists(dir.file(name))) << name;
  EXPECT_FALSE(stdfs::exists(bare.file("s.html")));
}

// The program itself, with Qt's PDF writer when it was built with one, read
// back as text.
TEST_F(CliReportSite, TheCompanionsPdfReadsBack) {
#ifdef _WIN32
  GTEST_SKIP() << "pdftotext is a program of the Linux build; under Wine there is none";
#else
  std::string why_not;
  const std::optional<std::string> text =
      companion_pdf_text(LOOMWORK_CLI, "report --site \"" + dir.file("PROJECTS") + "\"", dir, why_not);
  if (!text && !why_not.empty()) GTEST_SKIP() << why_not;
  ASSERT_TRUE(text);
  // A cell or a line wraps where the page has no room: one space for any run.
  std::string shown;
  for (char c : *text) {
    const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\f';
    if (!blank)
      shown += c;
    else if (!shown.empty() && shown.back() != ' ')
      shown += ' ';
  }
  for (const char* expected : {"Site Report", "Page 1 of 1", "Hall & 'B'", "192.168.0.77", "Addressing Notes",
                               "Refused: Refused: Error Modbus Slave!! ID Device must be between 1 and 247"})
    EXPECT_NE(shown.find(expected), std::string::npos) << expected << "\n" << shown;
#endif
}

} // namespace
} // namespace lw
