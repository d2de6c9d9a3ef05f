/*
 * Maps a unit's state to its catalogue text id and builds the state's words, adding the counts of
 * changed fields and channels only for a changed unit.
 */
#include "site/unit_state_text.h"

#include "core/text.h"
#include "core/text_ids.h"

#include <array>

namespace lw {

int unit_state_text(UnitState state) {
  switch (state) {
  case UnitState::NotConfiguration: return text_id::kUnitNotConfiguration;
  case UnitState::Refused: return text_id::kUnitRefused;
  case UnitState::NeverSent: return text_id::kUnitNeverSent;
  case UnitState::UpToDate: return text_id::kUnitUpToDate;
  case UnitState::Changed: return text_id::kUnitChanged;
  case UnitState::RecordUnreadable: return text_id::kUnitRecordUnreadable;
  }
  // Reached only by a value outside the listed states, which gets kNone.
  return text_id::kNone;
}

std::string changes_text(const UnitStatus& unit, const TextTable& texts) {
  if (unit.state != UnitState::Changed) return {};
  // Fields come first, then channels: a unit with 3 fields and 0 channels changed fills the
  // catalogue line with "3" and "0" in that order.
  const std::array<std::string, 2> counts{std::to_string(unit.changes.fields),
                                          std::to_string(unit.changes.channels)};
  return fill_places(texts.Get(text_id::kSiteReportChanges), counts);
}

std::string state_text(const UnitStatus& unit, const TextTable& texts) {
  std::string word = texts.Get(unit_state_text(unit.state));
  if (unit.state != UnitState::Changed) return word;
  return word + ": " + changes_text(unit, texts);
}

} // namespace lw
