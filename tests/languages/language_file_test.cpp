/*
 * Tests how language files become catalogue texts. apply_language_text parses lines of the form
 * STR<n> = text over a TextTable filled with the built-in English, and takes the first //VERSION
 * line. decode_text_file first turns raw file bytes into UTF-8. Read_Language_File and
 * Load_Language do both for a file on disk, and Load_Language falls back to English.lng and then
 * to the built-in texts. write_language_file must produce text that reads back into the same
 * table, and locale_of_language maps a language name to a locale code.
 */
#include "core/catalogue.h"
#include "core/limits.h"
#include "languages/language_file.h"
#include "languages/language_locale.h"
#include "languages/text_decoding.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

// One entry-line case. The line is applied to a freshly filled English table and only the entry at
// index is compared, so a case that should change nothing names an entry whose built-in English
// text it expects to find unchanged.
struct LineCase {
  const char* name;
  const char* line;
  int index;            // entry to look at
  const char* expected; // its text afterwards
};

class EntryLine : public testing::TestWithParam<LineCase> {};

TEST_P(EntryLine, SetsOrLeavesTheEntry) {
  TextTable t;
  t.Fill_English_Texts();
  std::string version = "NO VER.";
  apply_language_text(GetParam().line, t, version);
  EXPECT_EQ(t.Get(GetParam().index), GetParam().expected) << GetParam().line;
}

// Taken together, the cases fix the parsing rules. Blanks may surround the index and zeros may
// lead it, while the STR prefix must be capital. An index out of range or not a number is ignored,
// and so is an empty text or one that is only a /#/ comment. A pilcrow ends the text, and one that
// opens it keeps leading blanks or allows an empty text. A later line for the same index wins.
// Without a blank before '=', STR18=X writes entry 1, not 18.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryLine,
    testing::Values(LineCase{"plain", "STR18 = X", 18, "X"},
                    LineCase{"blanks_around_index", "STR 18 = X", 18, "X"},
                    LineCase{"leading_zeros", "STR0018 = X", 18, "X"},
                    LineCase{"no_separator_cuts_last_digit", "STR18=X", 1, "X"},
                    LineCase{"no_separator_leaves_18", "STR18=X", 18, "Error! Project not Valid"},
                    LineCase{"one_digit_no_separator", "STR5=X", 5, "Step 5"},
                    LineCase{"small_letters", "str18 = X", 18, "Error! Project not Valid"},
                    LineCase{"index_too_large", "STR1500 = X", 1499, " "},
                    LineCase{"negative_index", "STR-1 = X", 0, "Begin"},
                    LineCase{"index_not_a_number", "STRx = X", 18, "Error! Project not Valid"},
                    LineCase{"empty_text", "STR18 =", 18, "Error! Project not Valid"},
                    LineCase{"only_a_comment", "STR18 = /#/ note", 18, "Error! Project not Valid"},
                    LineCase{"comment_and_pilcrows", "STR305 = \xC2\xB6Page \xC2\xB6 /#/ counter label", 305,
                             "Page "},
                    LineCase{"pilcrows_keep_blanks", "STR317 = \xC2\xB6 to \xC2\xB6", 317, " to "},
                    LineCase{"two_pilcrows_empty", "STR18 = \xC2\xB6\xC2\xB6", 18, ""},
                    LineCase{"text_after_pilcrow_cut", "STR18 = A\xC2\xB6 B", 18, "A"},
                    LineCase{"equals_in_text", "STR18 = A = B", 18, "A = B"},
                    LineCase{"indented_line", "\t  STR18 = X  \t", 18, "X"},
                    LineCase{"later_line_wins", "STR18 = A\nSTR18 = B", 18, "B"},
                    LineCase{"no_equals", "STR18 X", 18, "Error! Project not Valid"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first version line is taken, its keyword matches in either case, and the CR of a CRLF
// ending is not part of the version.
TEST(VersionLine, FirstOneCountsInAnyCase) {
  TextTable t;
  t.Fill_English_Texts();
  std::string version = "NO VER.";
  apply_language_text("//version 2.1\r\n//VERSION 3.0\r\n", t, version);
  EXPECT_EQ(version, "2.1");
}

// With no version line the caller's string is left untouched, so the caller's own default
// survives.
TEST(VersionLine, MissingLeavesNoVersion) {
  TextTable t;
  t.Fill_English_Texts();
  std::string version = "NO VER.";
  apply_language_text("STR18 = X\n", t, version);
  EXPECT_EQ(version, "NO VER.");
}

// A lone CR ends a line as well as LF and CRLF do, and the last line needs no line end at all.
TEST(LineEnds, CrLfLfAndCrAllSeparateLines) {
  TextTable t;
  t.Fill_English_Texts();
  std::string version;
  apply_language_text("STR1 = A\r\nSTR2 = B\nSTR3 = C\rSTR4 = D", t, version);
  EXPECT_EQ(t.Get(1), "A");
  EXPECT_EQ(t.Get(2), "B");
  EXPECT_EQ(t.Get(3), "C");
  EXPECT_EQ(t.Get(4), "D");
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  std::string utf8;
};

class Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, DecodesToUtf8) { EXPECT_EQ(decode_text_file(GetParam().bytes), GetParam().utf8); }

// The UTF-16 cases give std::string an explicit length because their literals hold zero bytes that
// would otherwise end them. A byte order mark fixes the encoding, so after a UTF-8 one bad or
// overlong bytes are each replaced. In UTF-16 a surrogate pair joins into one four-byte character,
// while a lone surrogate or a trailing odd byte is replaced. Without a mark, text that is valid
// UTF-8 throughout stays as it is, and one invalid byte makes the whole text Windows-1252,
// valid-looking start included.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encoding,
    testing::Values(
        EncodingCase{"utf8_bom",
                     "\xEF\xBB\xBF"
                     "caf\xC3\xA9",
                     "caf\xC3\xA9"},
        EncodingCase{"utf16le_bom",
                     std::string("\xFF\xFE"
                                 "c\0\xE9\0",
                                 6),
                     "c\xC3\xA9"},
        EncodingCase{"utf16be_bom", std::string("\xFE\xFF\0c\0\xE9", 6), "c\xC3\xA9"},
        EncodingCase{"utf16le_surrogates", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
        EncodingCase{"utf16le_lone_surrogate", std::string("\xFF\xFE\x3D\xD8", 4), "\xEF\xBF\xBD"},
        EncodingCase{"utf16le_odd_byte",
                     std::string("\xFF\xFE"
                                 "a\0b",
                                 5),
                     "a\xEF\xBF\xBD"},
        EncodingCase{"cp1252_without_bom", "caf\xE9 \x80 \x9C", "caf\xC3\xA9 \xE2\x82\xAC \xC5\x93"},
        EncodingCase{"utf8_without_bom", "Sch\xC3\xB6n \xE2\x82\xAC", "Sch\xC3\xB6n \xE2\x82\xAC"},
        // A pilcrow's second byte inside an accented letter must not be read as one.
        EncodingCase{"utf8_without_bom_o_umlaut_is_one_letter", "\xC3\xB6", "\xC3\xB6"},
        EncodingCase{"cp1252_that_looks_almost_like_utf8", "\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
        EncodingCase{"cp1252_surrogate_range_is_not_utf8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        EncodingCase{"utf8_invalid_bytes",
                     "\xEF\xBB\xBF"
                     "a\xFF"
                     "b\xC3",
                     "a\xEF\xBF\xBD"
                     "b\xEF\xBF\xBD"},
        EncodingCase{"utf8_overlong", "\xEF\xBB\xBF\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

// The second byte of "\xC3\xB6" is the pilcrow of Windows-1252: read as that,
// it would cut the text at the umlaut.
TEST(ReadLanguageFile, Utf8WithoutBomKeepsAnUmlautWhole) {
  // Read_Language_File decodes the file itself, so UTF-8 without a byte order mark must come
  // through whole; an empty result goes with the successful read.
  test::TempDir dir;
  test::write_file(dir.file("De.lng"), "STR18 = Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
                                       "e\r\n");
  TextTable t;
  t.Fill_English_Texts();
  std::string version;
  EXPECT_EQ(Read_Language_File(dir.file("De.lng"), t, version), std::nullopt);
  EXPECT_EQ(t.Get(18), "Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F"
                       "e");
}

// The byte order mark must not spoil the version line right after it, and entry 17, absent from
// the file, keeps its built-in English text.
TEST(ReadLanguageFile, Utf8WithBomKeepsAccentsAndFirstVersionLine) {
  test::TempDir dir;
  test::write_file(dir.file("Fr.lng"),
                   "\xEF\xBB\xBF//VERSION 1.0\r\nSTR18 = Erreur ! Projet non valide \xC3\xA9\r\n");
  TextTable t;
  t.Fill_English_Texts();
  std::string version = "NO VER.";
  Read_Language_File(dir.file("Fr.lng"), t, version);
  EXPECT_EQ(version, "1.0");
  EXPECT_EQ(t.Get(18), "Erreur ! Projet non valide \xC3\xA9");
  EXPECT_EQ(t.Get(17), "&Update Device");
}

// Each test gets its own temporary directory and a fresh Catalogue; load passes Load_Language that
// directory and a language name without the .lng extension.
class LoadLanguage : public testing::Test {
protected:
  std::optional<std::string> load(const std::string& name) {
    return Load_Language(catalogue, dir.path(), name);
  }
  test::TempDir dir;
  Catalogue catalogue;
};

// Only entry 18 comes from Deutsch.lng; the rest of the catalogue is the built-in English beneath
// it.
TEST_F(LoadLanguage, OverlaysTheChosenFileOnEnglish) {
  test::write_file(dir.file("Deutsch.lng"), "//VERSION 2\nSTR18 = Fehler\n");
  load("Deutsch");
  EXPECT_EQ(catalogue.text(18), "Fehler");
  EXPECT_EQ(catalogue.text(17), "&Update Device");
  EXPECT_EQ(catalogue.Language_Version, "2");
  EXPECT_EQ(catalogue.Texts_Language, "Deutsch");
}

// With no Klingon.lng, English.lng is read instead, and the catalogue takes its name, texts and
// version.
TEST_F(LoadLanguage, MissingFileFallsBackToEnglishFile) {
  test::write_file(dir.file("English.lng"), "//VERSION 9\nSTR0 = Start\n");
  load("Klingon");
  EXPECT_EQ(catalogue.Texts_Language, "English");
  EXPECT_EQ(catalogue.text(0), "Start");
  EXPECT_EQ(catalogue.Language_Version, "9");
}

// With neither file present the built-in English stays, named English, with NO VER. as its
// version.
TEST_F(LoadLanguage, NoFilesLeaveBuiltInEnglish) {
  load("Deutsch");
  EXPECT_EQ(catalogue.Texts_Language, "English");
  EXPECT_EQ(catalogue.text(0), "Begin");
  EXPECT_EQ(catalogue.Language_Version, "NO VER.");
}

// Texts_Language follows each load, so a failed load after a successful one names the catalogue
// English again.
TEST_F(LoadLanguage, NamesTheLanguageItsTextsAreIn) {
  test::write_file(dir.file("Deutsch.lng"), "STR18 = Fehler\n");
  load("Deutsch");
  EXPECT_EQ(catalogue.Texts_Language, "Deutsch");
  load("Klingon");
  EXPECT_EQ(catalogue.Texts_Language, "English");
}

TEST(LocaleOfLanguage, ShippedLanguagesHaveTheirsAndOthersAreEnglish) {
  // Only ASCII letters fold, whatever the locale: Ç is no ç.
  const std::pair<const char*, const char*> cases[] = {
      {"English", "en"},  {"Italiano", "it"}, {"Deutsch", "de"}, {"Français", "fr"},
      {"Español", "es"},  {"deutsch", "de"},  {"Klingon", "en"}, {"", "en"},
      {"Deutsch2", "en"}, {"fRANçAIS", "fr"}, {"FRANÇAIS", "en"}};
  // Matching ignores case for ASCII letters only and needs the whole name: Deutsch2 and the empty
  // name give en, as any unknown name does.
  for (const auto& [name, locale] : cases)
    EXPECT_EQ(locale_of_language(name), locale) << name;
}

// Each load starts again from the built-in English, so entry 1 set by A.lng returns to its English
// text once B.lng is loaded.
TEST_F(LoadLanguage, NewLanguageDoesNotMergeWithThePrevious) {
  test::write_file(dir.file("A.lng"), "STR1 = a1\n");
  test::write_file(dir.file("B.lng"), "STR2 = b2\n");
  load("A");
  load("B");
  EXPECT_EQ(catalogue.text(1), "Step 1");
  EXPECT_EQ(catalogue.text(2), "b2");
}

// Unlike a missing file, a refused one keeps its name as the catalogue's language with no fallback
// to English.lng, yet none of its texts and no version are taken.
TEST_F(LoadLanguage, UnreadableFileLeavesEnglishAndNoVersion) {
  // Larger than the limit: the file exists but is refused.
  test::write_file(dir.file("Huge.lng"), "//VERSION 5\nSTR0 = X\n" + std::string(kMaxLanguageBytes, ' '));
  load("Huge");
  EXPECT_EQ(catalogue.Texts_Language, "Huge");
  EXPECT_EQ(catalogue.text(0), "Begin");
  EXPECT_EQ(catalogue.Language_Version, "NO VER.");
}

// Entries 5 to 8 hold the hard cases for writing: an empty text, a leading blank, a trailing tab
// and an equals sign next to a non-ASCII letter. The table read back starts with every entry set
// to changed, so an entry the written file omits cannot pass by matching the English default.
TEST(WriteLanguageFile, ReadsBackAsTheSameTable) {
  TextTable original;
  original.Fill_English_Texts();
  original.Put(5, "");
  original.Put(6, " lead");
  original.Put(7, "trail\t");
  original.Put(8, "caf\xC3\xA9 = ok");
  std::string file = write_language_file(original, "3.2");
  ASSERT_TRUE(file.starts_with("\xEF\xBB\xBF//VERSION 3.2\r\n"));

  TextTable back;
  back.Fill_English_Texts();
  for (int i = 0; i < back.Count(); ++i)
    back.Put(i, "changed");
  std::string version;
  // Reading goes through decode_text_file as a real file would, so the mark is stripped before the
  // lines are parsed.
  apply_language_text(decode_text_file(file), back, version);
  EXPECT_EQ(version, "3.2");
  for (int i = 0; i < original.Count(); ++i)
    ASSERT_EQ(back.Get(i), original.Get(i)) << "entry " << i;
}

} // namespace
} // namespace lw
