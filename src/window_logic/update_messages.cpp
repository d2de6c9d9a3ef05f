/*
 * Maps each kind of update outcome to the message it shows: a severity, plus either a catalogue
 * text index or 0, which means the outcome's own system text. outcome_message reads the table by
 * position. outcome_text turns that entry into a string. Show_Outcome sends the string to the
 * error or warning channel of UserMessages, and a kind marked None shows nothing at all.
 */
#include "window_logic/update_messages.h"

#include "core/catalogue.h"
#include "core/ports.h"
#include "core/text_ids.h"

#include <array>

namespace lw {

namespace {
using Kind = UpdateOutcome::Kind;

// The kind is kept beside its message for the compile-time check below; the lookup itself uses
// only the row's position.
struct Row {
  Kind kind;
  OutcomeMessage message;
};

// A completed hand-over says nothing: the updater speaks for itself. A
// cancelled probe says nothing either: the user asked for the stop.
constexpr std::array<Row, kOutcomeKindCount> kMessages{{
    {Kind::TestFailed, {MessageKind::Error}},
    {Kind::ImageNotWritten, {MessageKind::Error}},
    {Kind::UnusableAddress, {MessageKind::Error, text_id::kMsgCheckIpAddress}},
    {Kind::Silent, {MessageKind::Warning, text_id::kMsgDeviceNotFound}},
    {Kind::NotPermitted, {MessageKind::Error}},
    {Kind::SendFailed, {MessageKind::Error, text_id::kMsgCheckIpAddress}},
    {Kind::Cancelled, {MessageKind::None}},
    {Kind::DescriptorNotWritten, {MessageKind::Error}},
    {Kind::UpdaterNotStarted, {MessageKind::Error}},
    {Kind::UpdaterEnded, {MessageKind::None}},
    {Kind::UpdaterStillRunning, {MessageKind::None}},
}};

// outcome_message indexes the table by the kind's numeric value, so this check must hold whenever
// a row is added or moved.
static_assert(indexed_by_kind(kMessages));
} // namespace

// There is no range check: the converted kind is the index as it stands, so the table must keep
// one row per kind, in the enum's order.
OutcomeMessage outcome_message(Kind kind) { return kMessages[static_cast<std::size_t>(kind)].message; }

std::string outcome_text(const Catalogue& catalogue, const UpdateOutcome& outcome) {
  OutcomeMessage m = outcome_message(outcome.kind);
  // Kinds marked None give an empty string even when system_text holds something.
  if (m.kind == MessageKind::None) return {};
  // Silent gives the catalogue's device-not-found text, while TestFailed, whose index is 0, passes
  // system_text through unchanged.
  return m.text_index ? catalogue.text(m.text_index) : outcome.system_text;
}

// The text is built before the kind is tested; for a None kind it is empty, and neither branch
// below fires.
void Show_Outcome(UserMessages& messages, const Catalogue& catalogue, const UpdateOutcome& outcome) {
  OutcomeMessage m = outcome_message(outcome.kind);
  const std::string text = outcome_text(catalogue, outcome);
  if (m.kind == MessageKind::Error) messages.error(text);
  if (m.kind == MessageKind::Warning) messages.warning(text);
}

} // namespace lw
