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

} // namespace lw
