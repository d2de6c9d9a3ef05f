/*
 * Tests for CommissioningSheetLogic::save_commissioning_sheet, run against fakes that record what
 * they were asked: a file picker, a URL opener and a PDF renderer, plus the messages, wall, conf,
 * catalogue and dir that the Sheet fixture supplies. Each test sets the fakes' answers first,
 * calls save, then checks four things: the returned path, the messages shown, the files on disk
 * and where the next file dialog starts. SheetButton builds a logic without a handover asker.
 * HandoverQuestion builds a second logic from the same fakes plus an asker, so the handover
 * question comes before the file dialog.
 */
#include "fakes.h"
#include "platform/files.h"
#include "projects/handover_file.h"
#include "sheet_fixture.h"
#include "window_logic/commissioning_sheet_logic.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using test::log_line;
using test::rows_of;
using test::section;
using test::Sheet;

class SheetButton : public Sheet {
protected:
  test::FakeFilePicker files;
  test::FakeUrlOpener urls;
  test::FakePdfRenderer pdf;
  // The fakes are declared above logic, so they are constructed before it is. This logic gets five
  // items and no asker; HandoverQuestion passes a sixth.
  CommissioningSheetLogic logic{conf, catalogue, {messages, files, urls, wall, &pdf}};
};

TEST_F(SheetButton, CancelledWritesNothing) {
  // An empty answer is the picker's cancel. Save returns nullopt and nothing is rendered, written
  // or said.
  files.answer = "";
  EXPECT_EQ(logic.save_commissioning_sheet(), std::nullopt);
  ASSERT_EQ(files.asked.size(), 1u);
  // The first dialog starts in the configuration's folder, on its name plus ".pdf": with Conf_Name
  // "A" that is Conf_Dir/A.pdf.
  EXPECT_EQ(files.asked[0].start, fs::join(conf.Conf_Dir, conf.Conf_Name + ".pdf"));
  EXPECT_TRUE(pdf.rendered.empty());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SheetButton, WritesByTheSuffixAndOffersToOpen) {
  // The suffix is matched regardless of case, so "sheet.PDF" still goes through the renderer.
  // ".html" is written directly, without it.
  const std::vector<std::tuple<std::string, std::string, bool>> cases = {
      // answered, written, rendered as PDF
      {dir.file("out/sheet.PDF"), dir.file("out/sheet.PDF"), true},
      {dir.file("out/sheet.html"), dir.file("out/sheet.html"), false},
  };
  stdfs::create_directory(dir.file("out"));
  for (const auto& [answer, written, as_pdf] : cases) {
    // The fakes accumulate across iterations, so they are cleared here; the counts of one below
    // then speak of this case only.
    pdf.rendered.clear();
    messages.shown.clear();
    urls.opened.clear();
    files.answer = answer;
    messages.answer_yes = true;
    EXPECT_EQ(logic.save_commissioning_sheet(), written);
    std::string bytes = test::read_file(written);
    EXPECT_EQ(pdf.rendered.size(), as_pdf ? 1u : 0u) << answer;
    // The written bytes show which writer ran: a PDF begins with "%PDF", the HTML with its
    // doctype.
    EXPECT_TRUE(bytes.starts_with(as_pdf ? "%PDF" : "<!DOCTYPE html>")) << answer;
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "The commissioning sheet is written to " + written + ". Open it now?");
    // Because answer_yes is true, the offer is accepted and exactly the written path goes to the
    // URL opener.
    EXPECT_EQ(urls.opened, std::vector<std::string>{written});
  }
  // The next sheet starts where the last one went.
  files.answer = "";
  logic.save_commissioning_sheet();
  // The folder of the last written sheet, out/, becomes the next dialog's start. The proposed name
  // is still the configuration's name with ".pdf".
  EXPECT_EQ(files.asked.back().start, fs::join(dir.file("out"), conf.Conf_Name + ".pdf"));
}

TEST_F(SheetButton, NoMeansTheSheetIsNotOpened) {
  files.answer = dir.file("s.pdf");
  messages.answer_yes = false;
  EXPECT_TRUE(logic.save_commissioning_sheet());
  EXPECT_TRUE(urls.opened.empty());
}

TEST_F(SheetButton, ANameWithoutASheetsSuffixIsRefused) {
  // These are a bare name, another file's name and a ".txt" file. Each is refused with one
  // message, and no ".pdf" is added to make it fit.
  for (std::string name : {"sheet", "ParGen.xml", "notes.txt"}) {
    messages.shown.clear();
    files.answer = dir.file(name);
    EXPECT_EQ(logic.save_commissioning_sheet(), std::nullopt);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Only .pdf and .html can be written: " + dir.file(name));
    EXPECT_FALSE(stdfs::exists(dir.file(name + ".pdf")));
  }
  EXPECT_TRUE(pdf.rendered.empty());
}

TEST_F(SheetButton, AViewerThatCantBeStartedIsSaidSo) {
  files.answer = dir.file("s.pdf");
  // If the viewer fails to start, save still returns the path, since the sheet was written; a
  // second message follows the offer.
  urls.succeed = false;
  EXPECT_TRUE(logic.save_commissioning_sheet());
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[1].text, "The sheet is written, but no program to show it could be started.");
}

TEST_F(SheetButton, ErrorsAreShownAndLeaveWhatWasThere) {
  // "old" stands for an earlier sheet; neither failure below may overwrite it.
  test::write_file(dir.file("s.pdf"), "old");
  files.answer = dir.file("s.pdf");
  // The first failure comes from the renderer, and its text is shown as given.
  pdf.failure = "PDF: the page could not be painted";
  EXPECT_EQ(logic.save_commissioning_sheet(), std::nullopt);
  // The unclosed tag makes ParGen.xml unreadable. The renderer failure is cleared next, so the
  // second error comes from this file alone and its message names it.
  test::write_file(conf.File_ParGen, "<Par_Gen><oops>");
  pdf.failure.reset();
  EXPECT_EQ(logic.save_commissioning_sheet(), std::nullopt);
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].kind, "error");
  EXPECT_EQ(messages.shown[0].text, "PDF: the page could not be painted");
  EXPECT_NE(messages.shown[1].text.find("ParGen.xml"), std::string::npos) << messages.shown[1].text;
  EXPECT_EQ(test::read_file(dir.file("s.pdf")), "old");
  EXPECT_TRUE(urls.opened.empty());
}

class HandoverQuestion : public SheetButton {
protected:
  test::FakeHandoverAsker asker;
  // asking shares every fake with logic and adds the asker; logic is still built but unused here.
  CommissioningSheetLogic asking{conf, catalogue, {messages, files, urls, wall, &pdf, &asker}};
};

// Asked first, from what the configuration keeps; what was changed is kept
// for the next sheet, and the sheet's head names it.
TEST_F(HandoverQuestion, AskedBeforeTheFileAndKeptWhenChanged) {
  // What was saved before is what the question starts from.
  save_handover(conf.Conf_Dir, {"Hall", "Acme", "Eve"});
  // The spaces around "Hall 2" are trimmed. The trailing newline is not trimmed: it is kept as
  // "?", both in handover.xml and on the sheet.
  asker.answer = Handover{" Hall 2 ", "Acme", "Eve\n"};
  files.answer = dir.file("s.html");
  ASSERT_TRUE(asking.save_commissioning_sheet());
  ASSERT_EQ(asker.asked.size(), 1u);
  EXPECT_EQ(asker.asked[0].title, "Commissioning Sheet");
  EXPECT_EQ(asker.asked[0].site_caption, "&Site");
  EXPECT_EQ(asker.asked[0].customer_caption, "&Customer");
  EXPECT_EQ(asker.asked[0].engineer_caption, "&Engineer");
  EXPECT_EQ(asker.asked[0].start, (Handover{"Hall", "Acme", "Eve"}));
  EXPECT_EQ(read_handover(conf.Conf_Dir), (Handover{"Hall 2", "Acme", "Eve?"}));
  const std::string html = test::read_file(dir.file("s.html"));
  EXPECT_NE(html.find("<td>Hall 2</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>Eve?</td>"), std::string::npos);
}

TEST_F(HandoverQuestion, CancelledAsksNoFileAndKeepsNothing) {
  // A cancelled question stops everything: no file dialog and no handover.xml.
  asker.answer.reset();
  EXPECT_EQ(asking.save_commissioning_sheet(), std::nullopt);
  EXPECT_TRUE(files.asked.empty());
  EXPECT_FALSE(stdfs::exists(conf.Conf_Dir + "/handover.xml"));
}

// Nothing changed is nothing written: the file stays as it was, byte for
// byte, and a configuration without one gets none for empty answers.
TEST_F(HandoverQuestion, UnchangedWritesNothing) {
  // Empty answers match a configuration that has no handover file, so none is created.
  asker.answer = Handover{};
  files.answer = dir.file("s.html");
  ASSERT_TRUE(asking.save_commissioning_sheet());
  EXPECT_FALSE(stdfs::exists(conf.Conf_Dir + "/handover.xml"));
  // This file has its own layout. Answering exactly what it holds must leave its bytes untouched,
  // not rewrite them in another form.
  test::write_file(conf.Conf_Dir + "/handover.xml", "<Handover>\n<Site>Hall</Site></Handover>");
  asker.answer = Handover{"Hall", "", ""};
  ASSERT_TRUE(asking.save_commissioning_sheet());
  EXPECT_EQ(test::read_file(conf.Conf_Dir + "/handover.xml"), "<Handover>\n<Site>Hall</Site></Handover>");
}

// A file that can't be read is said so and left alone; the sheet is still
// written, naming what was typed.
TEST_F(HandoverQuestion, AnUnreadableFileIsSaidSoAndTheSheetStillWritten) {
  // This is truncated XML. The error names handover.xml, the question starts from an empty
  // Handover, and the file is not replaced.
  test::write_file(conf.Conf_Dir + "/handover.xml", "<Handover><Site>");
  asker.answer = Handover{};
  files.answer = dir.file("s.html");
  ASSERT_TRUE(asking.save_commissioning_sheet());
  ASSERT_GE(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, "error");
  EXPECT_NE(messages.shown[0].text.find("handover.xml"), std::string::npos) << messages.shown[0].text;
  EXPECT_EQ(asker.asked[0].start, Handover{});
  EXPECT_EQ(test::read_file(conf.Conf_Dir + "/handover.xml"), "<Handover><Site>");
  EXPECT_TRUE(stdfs::exists(dir.file("s.html")));
}

} // namespace
} // namespace lw
