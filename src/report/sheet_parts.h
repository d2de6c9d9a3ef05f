#pragma once
#include "core/text_table.h"
#include "formats/document.h"
#include "image/image_layout.h"
#include "platform/clock.h"
#include "update/update_log.h"

#include <cstddef>
#include <string>

namespace lw {

// What every sheet the program prints says the same way.

// The most characters a cell of a sheet shows. A longer text (a mnemonic
// of a file edited by hand, a long line of the log) is cut there and ends
// in an ellipsis, so the sheet says it was cut, in PDF and HTML alike.
inline constexpr std::size_t kSheetCellChars = 200;

// The program that produced the sheet, with its version.
std::string program_text();

// An image's checksum as the device reports it, and the SHA-256 of its bytes.
std::string image_checksum_text(const image::Image& image);
std::string image_sha256(const image::Image& image);

// Cuts every table cell of the sheet to kSheetCellChars.
void cut_cells(doc::Document& sheet);

// A date and time to the minute as the sheet's language writes them, by its
// locale code: "11.12.2026 06:48" in German, "11/12/2026 06:48" in French,
// Spanish and Italian, "2026-12-11 06:48" in English. The offset from UTC is
// said once, in the head (local_time_line), not with every time.
std::string sheet_time(const LocalTime& t, std::string_view locale);
// "UTC+01:00", "UTC-03:30".
std::string utc_offset_text(int minutes);
// The head's line that says the sheet's times are local, with their offset.
std::string local_time_line(const LocalTime& produced, const TextTable& texts);

// A time of the update log ("2026-03-01T14:05:09+01:00") as the sheet
// writes its times, with its own offset added when it differs from the one
// the head names; a time the log has in another form is shown as it is.
std::string logged_time_text(std::string_view logged, const LocalTime& produced, std::string_view locale);

// The log's words for an attempt in the sheet's language: the option as the
// Update Device dialog names it, read back on or off, and the outcome (the
// file a detail names by its name alone, never its folders). The log itself
// keeps its own words; one the program never writes is shown as it is.
std::string logged_option_text(const LoggedAttempt& attempt, const TextTable& texts);
std::string logged_read_back_text(const LoggedAttempt& attempt, const TextTable& texts);
std::string logged_outcome_shown(const LoggedAttempt& attempt, const TextTable& texts);

// The name of the file a message names ("Cannot start /opt/x/updater: No
// such file" gives "updater"), or empty when it names none.
std::string named_file(std::string_view message);

} // namespace lw
