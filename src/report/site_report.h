#pragma once
#include "core/text_table.h"
#include "formats/document.h"
#include "platform/clock.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace lw {

// What the site report says besides the files of its units.
struct SiteReportFacts {
  std::string projects_dir;
  LocalTime produced;
  std::string language; // the locale code of the catalogue's language
};

// How many hex digits of each image's SHA-256 the report shows: enough to
// tell two images apart by eye, and short enough for a row of a page.
inline constexpr std::size_t kSiteReportHashDigits = 12;

// The site as handed over: one row for every folder of projects_dir, as
// site_status has them, with its name, its address now, its configured
// address, Modbus ID and channels, the checksum and the start of the SHA-256
// of the image compiled now, its state and its last attempt; a folder that
// is no configuration or a configuration step 4 would refuse is listed with
// why. Then the addressing notes of the site. Nothing is written.
struct UnitStatus;

// The last attempt's time and outcome in the words of the texts' language;
// a unit that holds a log with no attempt says so, and one whose log can't
// be read or that is no configuration shows nothing, since its message says
// why. Times logged at another offset than `produced` carry theirs.
std::string last_attempt_shown(const UnitStatus& unit, const LocalTime& produced, std::string_view language,
                               const TextTable& texts);

doc::Document site_report(const SiteReportFacts& facts, const TextTable& texts);

} // namespace lw
