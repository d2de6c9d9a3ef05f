/*
 * Formats the pieces every sheet shares: the program line, an image's checksum and SHA-256, local
 * times, and the update log's words for an attempt, translated through the TextTable. The head
 * states the UTC offset once, so a logged time adds its own offset only when it differs from the
 * produced time. Log words outside the known ones pass through unchanged.
 */
#include "report/sheet_parts.h"

#include "core/identity.h"
#include "core/text.h"
#include "core/text_ids.h"
#include "formats/sha256.h"
#include "formats/utf8.h"
#include "update/update_record.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace lw {

std::string program_text() {
  return std::string(kSW_Code) + " " + std::string(kSW_Desc) + ", Loomwork " + std::string(SW_Version);
}

std::string image_checksum_text(const image::Image& image) {
  return image::hex32(image::checksum(image.data()));
}

// Hashes the image's raw bytes, read as chars through a view over its data, and returns the digest
// in hex.
std::string image_sha256(const image::Image& image) {
  return sha256_hex(std::string_view(reinterpret_cast<const char*>(image.data()), image.size()));
}

// Only table cells are cut; a section's lines stay whole. Cells added after this call are not cut,
// so it belongs after the sheet is complete.
void cut_cells(doc::Document& sheet) {
  for (doc::Section& section : sheet.sections)
    for (auto& row : section.table.rows)
      for (std::string& cell : row)
        cell = utf8::cut(cell, kSheetCellChars);
}

std::string utc_offset_text(int minutes) {
  char buf[16];
  const int away = std::abs(minutes);
  // The sign comes from minutes and the digits from its absolute value: -210 gives 210, so 3 hours
  // and 30 minutes, "UTC-03:30".
  std::snprintf(buf, sizeof buf, "UTC%c%02d:%02d", minutes < 0 ? '-' : '+', away / 60, away % 60);
  return buf;
}

std::string sheet_time(const LocalTime& t, std::string_view locale) {
  char buf[48];
  // German writes dots and French, Spanish and Italian slashes, both day first; any other locale
  // code, an empty one included, takes year-month-day.
  if (locale == "de")
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
  else if (locale == "fr" || locale == "es" || locale == "it")
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", t.day, t.month, t.year, t.hour, t.minute);
  else // the one order no reader takes for another
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  return buf;
}

std::string local_time_line(const LocalTime& produced, const TextTable& texts) {
  const std::array<std::string, 1> offset{utc_offset_text(produced.utc_offset_minutes)};
  return fill_places(texts.Get(text_id::kSheetTimesLocal), offset);
}

namespace {
// Digits only, as many as asked, from `at`; nullopt otherwise.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // Accumulates decimal digits left to right, so "0905" gives 905; callers ask for four digits
    // at most, which an int holds.
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "2026-03-01T14:05:09+01:00", as iso_8601 writes it, and nothing else.
std::optional<LocalTime> parse_logged_time(std::string_view text) {
  // Each separator must sit at its fixed place in exactly 25 characters, so a time with fractions
  // of a second or a Z instead of an offset is refused.
  if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || (text[19] != '+' && text[19] != '-') || text[22] != ':')
    return std::nullopt;
  auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  auto off_h = digits(text, 20, 2), off_m = digits(text, 23, 2);
  if (!year || !month || !day || !hour || !minute || !second || !off_h || !off_m) return std::nullopt;
  LocalTime t{*year, *month, *day, *hour, *minute, *second, 0, 0};
  // The sign applies to hours and minutes together: "-03:30" gives -(3*60+30) = -210 minutes.
  t.utc_offset_minutes = (text[19] == '-' ? -1 : 1) * (*off_h * 60 + *off_m);
  return t;
}
} // namespace

std::string logged_time_text(std::string_view logged, const LocalTime& produced, std::string_view locale) {
  const std::optional<LocalTime> t = parse_logged_time(logged);
  if (!t) return std::string(logged);
  std::string out = sheet_time(*t, locale);
  // A time logged at +02:00 on a sheet produced at +01:00 reads "... UTC+02:00"; at the same
  // offset nothing is added.
  if (t->utc_offset_minutes != produced.utc_offset_minutes)
    out += " " + utc_offset_text(t->utc_offset_minutes);
  return out;
}

std::string logged_option_text(const LoggedAttempt& attempt, const TextTable& texts) {
  // The Update Device dialog's captions, in the order of the options.
  constexpr std::array kCaptions{text_id::kUpdateBothOption, text_id::kUpdateFirmwareOption,
                                 text_id::kUpdateConfigurationOption};
  // The loop index is the option's number, so option_word(i) and kCaptions[i] must name the same
  // option.
  for (std::size_t option = 0; option < kCaptions.size(); ++option)
    if (attempt.option == option_word(static_cast<int>(option))) return texts.Get(kCaptions[option]);
  return attempt.option;
}

std::string logged_read_back_text(const LoggedAttempt& attempt, const TextTable& texts) {
  if (attempt.read_back == "yes") return texts.Get(text_id::kFlagOn);
  if (attempt.read_back == "no") return texts.Get(text_id::kFlagOff);
  return attempt.read_back;
}

std::string named_file(std::string_view message) {
  // A path starts at a separator or a drive letter, after a space or the
  // start; it ends at the first ": " past its start, or with the message.
  std::size_t start = std::string_view::npos;
  // The scan stops at the first word that starts like a path; later paths in the message are
  // ignored.
  for (std::size_t i = 0; i < message.size(); ++i) {
    const bool word_start = i == 0 || message[i - 1] == ' ';
    // The bound i + 2 < size keeps the drive test inside the message before it reads two
    // characters ahead.
    const bool drive = i + 2 < message.size() && std::isalpha(static_cast<unsigned char>(message[i])) &&
                       message[i + 1] == ':' && (message[i + 2] == '\\' || message[i + 2] == '/');
    if (word_start && (message[i] == '/' || message[i] == '\\' || drive)) {
      start = i;
      break;
    }
  }
  if (start == std::string_view::npos) return {};
  // Searching from two past the start skips a drive letter's colon, so "C:\x: ..." is not cut at
  // "C". In "Cannot start /opt/x/updater: No such file" the path runs from the slash up to ": No".
  const std::size_t end = message.find(": ", start + 2);
  const std::string_view path = message.substr(start, end == std::string_view::npos ? end : end - start);
  const std::size_t last = path.find_last_of("/\\");
  // The path starts with a separator or a drive letter and separator, so a separator is always
  // found and only the name after the last one is kept.
  return std::string(path.substr(last + 1));
}

std::string logged_outcome_shown(const LoggedAttempt& attempt, const TextTable& texts) {
  using Kind = UpdateOutcome::Kind;
  const std::optional<Kind> kind = outcome_of_word(attempt.outcome);
  // An outcome word that names no known kind is handed to logged_outcome_text instead of a
  // catalogue text.
  if (!kind) return logged_outcome_text(attempt);
  std::string out;
  if (*kind == Kind::UpdaterEnded && attempt.succeeded()) {
    out = texts.Get(text_id::kSheetUpdated);
  } else if (*kind == Kind::UpdaterEnded) {
    const std::array<std::string, 1> status{attempt.exit_status};
    out = fill_places(texts.Get(text_id::kSheetUpdaterFailed), status);
  } else if (*kind == Kind::UpdaterStillRunning) {
    out = texts.Get(text_id::kSheetUpdaterRunning);
  } else {
    out = texts.Get(text_id::kSheetNotUpdated);
  }
  // The system's own words stay in the log; its file is what the sheet's
  // reader can look for.
  if (const std::string file = named_file(attempt.detail); !file.empty()) out += ": " + file;
  return out;
}

} // namespace lw
