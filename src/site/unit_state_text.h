#pragma once
#include "core/text_table.h"
#include "site/unit_status.h"

#include <string>

namespace lw {

// The catalogue's word for a unit's state, the same in every view of the
// site: its list, its report and its summaries.
int unit_state_text(UnitState state);

// How the image compiled now differs from the last one sent, in the
// catalogue's words ("3 fields, 0 channels"); empty unless the unit changed.
std::string changes_text(const UnitStatus& unit, const TextTable& texts);

// The word for the state, with the counts of a change.
std::string state_text(const UnitStatus& unit, const TextTable& texts);

// The last attempt's time and outcome; a unit that holds a log with no
// attempt says so, and one whose log can't be read or that is no
// configuration shows nothing, since its message says why.
std::string last_attempt_text(const UnitStatus& unit, const TextTable& texts);

} // namespace lw
