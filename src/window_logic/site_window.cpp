/*
 * Shows every unit that site_status finds under PROJECTS as a table row. units_ holds each record,
 * and marks_ holds the probe and pass results, kept in step with units_ by index. typed_ holds
 * addresses the user typed, keyed by unit name. refilter rebuilds shown_, the filtered and sorted
 * list of unit indices the view draws, and row() composes each row's cells and tips. Probe_All and
 * Update_Selected run inside the call behind running_ and poll stop_requested_ through their
 * cancelled callbacks. Update_Selected keeps its failures for Retry_Failed, and Site_Report writes
 * through save_sheet.
 */
#include "window_logic/site_window.h"

#include "core/catalogue.h"
#include "core/open_configuration.h"
#include "core/ports.h"
#include "core/program_folders.h"
#include "core/text.h"
#include "core/text_ids.h"
#include "formats/utf8.h"
#include "languages/language_locale.h"
#include "params/ip_address.h"
#include "params/par_gen.h"
#include "platform/files.h"
#include "report/site_report.h"
#include "site/probe_all.h"
#include "site/unit_state_text.h"
#include "window_logic/update_messages.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <tuple>

namespace lw {

namespace {
// Each char goes through unsigned char because std::tolower on a negative char value is undefined.
std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// A value outside the listed steps falls through to kNone.
int step_text(UpdateStep step) {
  switch (step) {
  case UpdateStep::ImageWritten: return text_id::kSiteStepImage;
  case UpdateStep::Probing: return text_id::kSiteStepProbing;
  case UpdateStep::Answered: return text_id::kSiteStepAnswered;
  case UpdateStep::DescriptorWritten: return text_id::kSiteStepDescriptor;
  case UpdateStep::StartingUpdater: return text_id::kSiteStepUpdater;
  }
  return text_id::kNone;
}

// Indexed by UnitVerdict, so the order must follow that enum's. The assert below catches only a
// change in the number of verdicts.
constexpr std::array<int, kUnitVerdictCount> kVerdictTexts{
    text_id::kSiteUpdated,   text_id::kSiteStillRunning,   text_id::kSiteNotFound,   text_id::kSiteFailed,
    text_id::kSiteCancelled, text_id::kSiteRefusedVerdict, text_id::kSiteNotStarted,
};
static_assert(static_cast<std::size_t>(UnitVerdict::NotStarted) + 1 == kVerdictTexts.size());

// There is no range check; the verdict must be one of the enumerators.
int verdict_text(UnitVerdict verdict) { return kVerdictTexts[static_cast<std::size_t>(verdict)]; }

// A name longer than this is cut in its cell; its tool tip holds it whole.
constexpr std::size_t kShownNameChars = 256;

// Strips any mix of trailing colons and spaces, e.g. "Mask : " becomes "Mask".
std::string without_trailing_colon(std::string text) {
  while (!text.empty() && (text.back() == ':' || text.back() == ' '))
    text.pop_back();
  return text;
}

// A label of the editor, as a column's heading.
std::string field_heading(const char* element, const TextTable& texts) {
  // The column takes the editor's label for that field, without its access key and its colon.
  return without_trailing_colon(without_access_key(texts.Get(par_gen_field(element).view.label)));
}

// A device answers at a unicast address: none in 0.0.0.0/8, none from
// 224.0.0.0 on (multicast, reserved and the broadcast address).
bool device_can_have(const Ipv4& address) { return address[0] != 0 && address[0] < 224; }

// What a column sorts by: a unit without a value last, then numbers, then
// the text as shown, ignoring case.
using SortKey = std::tuple<bool, std::int64_t, std::string>;

std::int64_t address_number(const Ipv4& a) {
  return (std::int64_t{a[0]} << 24) | (a[1] << 16) | (a[2] << 8) | a[3];
}
} // namespace

SiteWindowLogic::SiteWindowLogic(const ProgramFolders& folders, const Catalogue& catalogue, SitePorts ports)
    : folders_(folders), catalogue_(catalogue), ports_(std::move(ports)) {}

const TextTable& SiteWindowLogic::texts() const { return catalogue_.Text_Table; }

// Reloads all records and resets every unit's marks. last_failed_ is cleared because its indices
// referred to the old list. typed_ is kept, since it is keyed by name.
void SiteWindowLogic::FormShow() {
  units_ = site_status(folders_.Projects_Dir, texts());
  marks_.assign(units_.size(), {});
  last_failed_.clear();
  refilter();
  if (view_) view_->show_status({});
}

std::string SiteWindowLogic::heading(SiteColumn column) const {
  switch (column) {
  case SiteColumn::Name: return texts().Get(text_id::kSheetName);
  case SiteColumn::AddressNow: return texts().Get(text_id::kSiteReportAddressNow);
  case SiteColumn::ConfiguredAddress: return texts().Get(text_id::kSiteReportConfiguredAddress);
  case SiteColumn::Mask: return field_heading("Ethernet_SM1", texts());
  case SiteColumn::ModbusId: return field_heading("MODBUS_SLAVE_IDDEVICE", texts());
  case SiteColumn::Channels: return field_heading("DMX_Num_Channels", texts());
  case SiteColumn::State: return texts().Get(text_id::kSiteReportState);
  case SiteColumn::Changes: return texts().Get(text_id::kSiteChanges);
  case SiteColumn::LastAttempt: return texts().Get(text_id::kSiteReportLastAttempt);
  case SiteColumn::Reachable: return texts().Get(text_id::kSiteReachable);
  case SiteColumn::Pass: return texts().Get(text_id::kSitePass);
  }
  return {};
}

// A typed address counts only while no current address is recorded and the state can be sent.
// Otherwise it is ignored but left in typed_.
std::optional<Ipv4> SiteWindowLogic::typed(std::size_t unit) const {
  const UnitStatus& u = units_[unit];
  if (u.address_now_recorded || !sendable(u.state)) return std::nullopt;
  auto found = typed_.find(u.name);
  if (found == typed_.end()) return std::nullopt;
  return found->second;
}

// A typed address takes precedence over the recorded one.
std::optional<Ipv4> SiteWindowLogic::shown_address(std::size_t unit) const {
  if (auto address = typed(unit)) return address;
  return units_[unit].address_now;
}

std::string SiteWindowLogic::address_to_use(std::size_t unit) const {
  const auto address = shown_address(unit);
  return address ? dotted(*address) : std::string();
}

SiteRow SiteWindowLogic::row(std::size_t unit) const {
  const UnitStatus& u = units_[unit];
  const Marks& m = marks_[unit];
  const std::optional<UnitSettings>& set = u.configured;
  const std::optional<Ipv4> now = shown_address(unit);
  SiteRow row;
  auto cell = [&row](SiteColumn column) -> std::string& {
    return row.cells[static_cast<std::size_t>(column)];
  };
  auto tip = [&row](SiteColumn column) -> std::string& { return row.tips[static_cast<std::size_t>(column)]; };
  // Names longer than kShownNameChars are cut; the full name is in the tooltip.
  cell(SiteColumn::Name) = utf8::printable_cell(u.name, kShownNameChars);
  if (now) cell(SiteColumn::AddressNow) = dotted(*now);
  row.address_typed = typed(unit).has_value();
  // Same condition as typed(), so a cell shown as typed is always editable.
  row.address_editable = !u.address_now_recorded && sendable(u.state);
  if (row.address_typed)
    tip(SiteColumn::AddressNow) = texts().Get(text_id::kSiteTypedTip);
  else if (row.address_editable)
    tip(SiteColumn::AddressNow) = texts().Get(text_id::kSiteEditableTip);
  if (set) {
    cell(SiteColumn::ConfiguredAddress) = dotted(set->address);
    cell(SiteColumn::Mask) = dotted(set->mask);
    cell(SiteColumn::ModbusId) = std::to_string(set->modbus_id);
    cell(SiteColumn::Channels) = std::to_string(set->channels);
    // Set when the address shown differs from the configured one, i.e. the device will be moved.
    // The tip names the address it moves from.
    row.moves = now && *now != set->address;
    if (row.moves) {
      const std::array<std::string, 1> from{dotted(*now)};
      tip(SiteColumn::ConfiguredAddress) = fill_places(texts().Get(text_id::kSiteMovesTip), from);
    }
  }
  cell(SiteColumn::State) = texts().Get(unit_state_text(u.state));
  std::string why = u.message;
  // Joins the record's message and the log-read failure with a newline when both exist.
  if (u.log_unreadable) why += (why.empty() ? "" : "\n") + *u.log_unreadable;
  tip(SiteColumn::State) = why;
  cell(SiteColumn::Changes) = changes_text(u, texts());
  // An unreadable log replaces the last-attempt text, since the attempt cannot be known.
  if (u.log_unreadable) {
    cell(SiteColumn::LastAttempt) = without_trailing_colon(texts().Get(text_id::kSheetLogUnreadable));
    tip(SiteColumn::LastAttempt) = *u.log_unreadable;
  } else
    cell(SiteColumn::LastAttempt) = last_attempt_shown(
        u, ports_.sheet.wall.local_now(), locale_of_language(catalogue_.Texts_Language), texts());
  switch (m.probe) {
  case Probe::None: break;
  case Probe::Probing: cell(SiteColumn::Reachable) = texts().Get(text_id::kSiteProbing); break;
  case Probe::Answers: cell(SiteColumn::Reachable) = texts().Get(text_id::kSiteAnswers); break;
  case Probe::Silent: cell(SiteColumn::Reachable) = texts().Get(text_id::kSiteSilent); break;
  case Probe::CannotProbe: {
    const std::array<std::string, 1> reason{m.probe_text};
    cell(SiteColumn::Reachable) = fill_places(texts().Get(text_id::kSiteCannotProbe), reason);
    tip(SiteColumn::Reachable) = m.probe_text;
    break;
  }
  }
  cell(SiteColumn::Pass) = m.pass;
  tip(SiteColumn::Pass) = m.pass_tip;
  return row;
}

// Each change of filter, search or sort rebuilds shown_ from scratch.
void SiteWindowLogic::set_filter(std::optional<UnitState> state) {
  filter_ = state;
  refilter();
}

void SiteWindowLogic::set_search(const std::string& text) {
  search_ = lower(text);
  refilter();
}

void SiteWindowLogic::sort_by(SiteColumn column, bool ascending) {
  sort_column_ = column;
  ascending_ = ascending;
  refilter();
}

// A unit is shown when its state matches the filter, if one is set, and its lowercased name
// contains the search text.
void SiteWindowLogic::refilter() {
  shown_.clear();
  for (std::size_t i = 0; i < units_.size(); ++i) {
    if (filter_ && units_[i].state != *filter_) continue;
    if (!search_.empty() && lower(units_[i].name).find(search_) == std::string::npos) continue;
    shown_.push_back(i);
  }
  const std::size_t column = static_cast<std::size_t>(sort_column_);
  // Numeric columns sort by value, so Modbus ID 9 comes before 10, whereas the text "10" would
  // sort before "9". The remaining columns sort by the lowercased cell text.
  auto key = [this, column](std::size_t unit) -> SortKey {
    const UnitStatus& u = units_[unit];
    const std::optional<UnitSettings>& set = u.configured;
    std::optional<std::int64_t> number;
    switch (sort_column_) {
    case SiteColumn::AddressNow:
      if (auto a = shown_address(unit)) number = address_number(*a);
      break;
    case SiteColumn::ConfiguredAddress:
      if (set) number = address_number(set->address);
      break;
    case SiteColumn::Mask:
      if (set) number = address_number(set->mask);
      break;
    case SiteColumn::ModbusId:
      if (set) number = set->modbus_id;
      break;
    case SiteColumn::Channels:
      if (set) number = set->channels;
      break;
    case SiteColumn::Changes:
      // Only Changed units get a change count; the rest compare by their cell text.
      if (u.state == UnitState::Changed)
        number = static_cast<std::int64_t>(u.changes.fields + u.changes.channels);
      break;
    default: break;
    }
    std::string text = lower(row(unit).cells[column]);
    // A value counts as missing only when there is no number and the cell is empty.
    const bool missing = number ? false : text.empty();
    return {missing, number.value_or(0), std::move(text)};
  };
  // Keys are computed once per shown unit and indexed by unit, so the comparison does not rebuild
  // rows.
  std::vector<SortKey> keys(units_.size());
  for (std::size_t unit : shown_)
    keys[unit] = key(unit);
  std::ranges::stable_sort(shown_, [&](std::size_t a, std::size_t b) {
    const SortKey& ka = keys[a];
    const SortKey& kb = keys[b];
    // A row without a value stays last whichever way the column sorts.
    if (std::get<0>(ka) != std::get<0>(kb)) return std::get<0>(kb);
    // Descending order reverses the whole tuple. stable_sort keeps the load order among equal
    // keys.
    return ascending_ ? ka < kb : kb < ka;
  });
  if (view_) view_->show_rows();
}

std::string SiteWindowLogic::shown_count() const {
  const std::array<std::string, 2> counts{std::to_string(shown_.size()), std::to_string(units_.size())};
  return fill_places(texts().Get(text_id::kSiteShownCount), counts);
}

// Returns false, with no message, for a unit whose address cannot be typed. Empty text removes the
// typed address.
bool SiteWindowLogic::type_address(std::size_t unit, const std::string& text) {
  const UnitStatus& u = units_[unit];
  if (u.address_now_recorded || !sendable(u.state)) return false;
  std::optional<Ipv4> address;
  if (!text.empty()) {
    if (const auto octets = Split_IP_Address(text)) address = usable_address(join_octets(*octets));
    // An address that fails to parse, or that no device can have, is refused. The row is redrawn
    // so the cell shows its previous value again.
    if (!address || !device_can_have(*address)) {
      ports_.sheet.messages.error(catalogue_.text(text_id::kMsgCheckIpAddress));
      if (view_) view_->show_row(unit);
      return false;
    }
  }
  // Typing back the recorded address removes the entry, so only real differences stay in typed_.
  if (!address || (u.address_now && *address == *u.address_now))
    typed_.erase(u.name);
  else
    typed_[u.name] = *address;
  // Whether the device answered was asked at the other address.
  marks_[unit].probe = Probe::None;
  if (view_) view_->show_row(unit);
  return true;
}

// stop_requested_ is reset so that a Cancel from an earlier run does not stop this one.
void SiteWindowLogic::begin_run() {
  running_ = true;
  stop_requested_ = false;
  if (view_) {
    view_->show_status({});
    view_->show_running(true);
  }
}

void SiteWindowLogic::end_run(const std::string& status) {
  running_ = false;
  if (view_) {
    view_->show_running(false);
    view_->show_status(status);
  }
}

// A probe that could not be made shows the system's text, or the address message when that text is
// empty.
void SiteWindowLogic::mark_probe(std::size_t unit, const ProbeOutcome& outcome) {
  Marks& m = marks_[unit];
  const std::optional<bool> answered = reachable(outcome);
  m.probe = !answered ? Probe::CannotProbe : *answered ? Probe::Answers : Probe::Silent;
  m.probe_text = answered ? std::string() : outcome.system_text;
  if (!answered && m.probe_text.empty()) m.probe_text = catalogue_.text(text_id::kMsgCheckIpAddress);
  if (view_) view_->show_row(unit);
}

// Only units with an address to use are probed, and they are all marked Probing first. unit_of
// maps each probe's index back to its unit.
void SiteWindowLogic::Probe_All() {
  if (running_) return;
  std::vector<std::string> addresses;
  std::vector<std::size_t> unit_of;
  for (std::size_t i = 0; i < units_.size(); ++i) {
    const std::string address = address_to_use(i);
    if (address.empty()) continue;
    addresses.push_back(address);
    unit_of.push_back(i);
    marks_[i].probe = Probe::Probing;
    if (view_) view_->show_row(i);
  }
  begin_run();
  const ProbeAllPorts ports{ports_.make_echo, ports_.update.clock, ports_.update.process_events,
                            [this] { return stop_requested_; }};
  const ProbeAllResult result = lw::Probe_All(
      addresses, ports, [&](std::size_t k, const ProbeOutcome& outcome) { mark_probe(unit_of[k], outcome); });
  // For example, take 10 units of which 7 have an address. If 4 answer, 2 are silent and 1 is cut
  // off by a cancel, the counts are 4, 2 and 1 + 3 = 4.
  std::array<std::size_t, 3> counts{}; // answer, silent, not probed
  for (std::size_t k = 0; k < addresses.size(); ++k) {
    const std::optional<ProbeOutcome>& outcome = result.outcomes[k];
    const std::optional<bool> answered = outcome ? reachable(*outcome) : std::nullopt;
    // A missing outcome and a probe that could not be made both count as not probed.
    ++counts[!answered ? 2 : *answered ? 0 : 1];
    // A unit the run never reached loses its Probing mark.
    if (!outcome) {
      marks_[unit_of[k]].probe = Probe::None;
      if (view_) view_->show_row(unit_of[k]);
    }
  }
  // Units without an address were never probed. addresses.size() cannot exceed units_.size(), so
  // the unsigned subtraction cannot wrap.
  counts[2] += units_.size() - addresses.size();
  const std::array<std::string, 3> shown{std::to_string(counts[0]), std::to_string(counts[1]),
                                         std::to_string(counts[2])};
  std::string status = fill_places(texts().Get(text_id::kSiteProbeEnded), shown);
  if (result.cancelled) status += " (" + texts().Get(text_id::kSiteCancelled) + ")";
  end_run(status);
}

void SiteWindowLogic::Select(Selection selection) {
  // binary_search needs picked sorted ascending. The result keeps shown_'s order, so only visible
  // units are selected.
  const std::vector<std::size_t> picked = select_units(units_, selection);
  std::vector<std::size_t> out;
  for (std::size_t unit : shown_)
    if (std::ranges::binary_search(picked, unit)) out.push_back(unit);
  if (view_) view_->select_units(out);
}

void SiteWindowLogic::Retry_Failed() {
  if (running_ || last_failed_.empty()) return;
  // A copy is needed because Update_Selected clears and refills last_failed_ while it still reads
  // its argument.
  const std::vector<std::size_t> again = last_failed_;
  if (view_) view_->select_units(again);
  Update_Selected(again);
}

// The pass cell shows the verdict. A failure's reason is also appended to the cell, cut to
// kShownNameChars, because a tooltip is easily missed.
void SiteWindowLogic::finish_unit(std::size_t unit, const PassUnitResult& result) {
  Marks& m = marks_[unit];
  m.pass = texts().Get(verdict_text(result.verdict));
  m.pass_tip.clear();
  if (result.outcome) {
    m.pass_tip = outcome_text(catalogue_, *result.outcome);
    // Why it failed, where the eye is: a tool tip is easily missed.
    if (result.verdict == UnitVerdict::Failed && !m.pass_tip.empty())
      m.pass += ": " + utf8::printable_cell(m.pass_tip, kShownNameChars);
    // The pass's own outcome also updates the Reachable mark.
    if (device_answered(*result.outcome))
      m.probe = Probe::Answers;
    else if (result.outcome->kind == UpdateOutcome::Kind::Silent)
      m.probe = Probe::Silent;
    // What the record now holds: where the device went and the attempt.
    units_[unit] = unit_status(units_[unit].conf_dir, texts());
    if (m.pass_tip.empty())
      m.pass_tip = last_attempt_shown(units_[unit], ports_.sheet.wall.local_now(),
                                      locale_of_language(catalogue_.Texts_Language), texts());
  }
  // Failures to write the log or the kept record are appended to the tip, each on its own line.
  for (const std::optional<std::string>& failure : {result.record.log, result.record.kept})
    if (failure) m.pass_tip += (m.pass_tip.empty() ? "" : "\n") + *failure;
  if (view_) view_->show_row(unit);
}

// Verdicts with a count of zero are skipped. The rest are joined in verdict order with ", ", each
// as its text followed by its count.
std::string SiteWindowLogic::pass_summary(const PassSummary& summary) const {
  std::string counts;
  for (std::size_t v = 0; v < kUnitVerdictCount; ++v) {
    if (summary.counts[v] == 0) continue;
    if (!counts.empty()) counts += ", ";
    counts += texts().Get(kVerdictTexts[v]) + " " + std::to_string(summary.counts[v]);
  }
  const std::array<std::string, 1> shown{counts};
  return fill_places(texts().Get(text_id::kSitePassEnded), shown);
}

void SiteWindowLogic::Update_Selected(const std::vector<std::size_t>& units) {
  if (running_) return;
  // The confirmation names only the sendable count; with none, a warning is shown and nothing
  // runs.
  const auto sendable_count =
      std::ranges::count_if(units, [this](std::size_t unit) { return sendable(units_[unit].state); });
  if (sendable_count == 0) {
    ports_.sheet.messages.warning(texts().Get(text_id::kSiteNothingSelected));
    return;
  }
  const std::array<std::string, 1> count{std::to_string(sendable_count)};
  if (!ports_.sheet.messages.confirm(fill_places(texts().Get(text_id::kSiteConfirmPass), count))) return;
  std::vector<PassUnit> pass;
  // Every listed unit joins the pass at the address shown, marked as waiting.
  for (std::size_t unit : units) {
    PassUnit one = pass_unit(units_[unit]);
    one.address = address_to_use(unit);
    pass.push_back(std::move(one));
    marks_[unit].pass = texts().Get(text_id::kSiteWaiting);
    marks_[unit].pass_tip.clear();
    if (view_) view_->show_row(unit);
  }
  begin_run();
  UpdatePorts update = ports_.update;
  update.cancelled = [this] { return stop_requested_; };
  PassWatch watch;
  // The callbacks' index i counts positions in units, not unit indices.
  watch.progress = [&](std::size_t i, UpdateStep step) {
    marks_[units[i]].pass = texts().Get(step_text(step));
    if (view_) view_->show_row(units[i]);
  };
  watch.finished = [&](std::size_t i, const PassUnitResult& result) { finish_unit(units[i], result); };
  const PassSettings settings{Update_Option_Index, Update_Read_Back, folders_.Master_Dir, folders_.App_Dir};
  const PassSummary summary = Run_Pass(pass, settings, texts(), update, ports_.record, watch);
  last_failed_.clear();
  for (std::size_t i = 0; i < units.size(); ++i) {
    // Units the pass never reached, for example after a cancel, are marked as not started.
    if (summary.results[i].verdict == UnitVerdict::NotStarted) {
      marks_[units[i]].pass = texts().Get(text_id::kSiteNotStarted);
      if (view_) view_->show_row(units[i]);
    }
  }
  // summary.failed holds pass positions, which are mapped back to unit indices for Retry_Failed.
  for (std::size_t i : summary.failed)
    last_failed_.push_back(units[i]);
  end_run(pass_summary(summary));
}

std::optional<std::string> SiteWindowLogic::open(std::size_t unit) const {
  // An index out of range, or a folder that is not a configuration, gives no name.
  if (unit >= units_.size() || units_[unit].state == UnitState::NotConfiguration) return std::nullopt;
  return units_[unit].name;
}

// Refused while a run is going; the configuration is built from its folder under PROJECTS.
void SiteWindowLogic::Test_Line(std::size_t unit) {
  if (running_) return;
  if (auto name = open(unit); name && view_)
    view_->show_line_test(configuration_at(*name, fs::join(folders_.Projects_Dir, *name)));
}

std::optional<std::string> SiteWindowLogic::Site_Report() {
  const std::string title = texts().Get(text_id::kSiteReportTitle);
  // The first report is proposed in App_Dir; later ones go to the folder where the last one was
  // written.
  const std::string folder = report_folder_.empty() ? folders_.App_Dir : report_folder_;
  // The report is built only after save_sheet has accepted the path.
  auto make = [this] {
    const SiteReportFacts facts{folders_.Projects_Dir, ports_.sheet.wall.local_now(),
                                std::string(locale_of_language(catalogue_.Texts_Language))};
    return site_report(facts, texts());
  };
  std::optional<std::string> path =
      save_sheet(ports_.sheet, catalogue_, title, fs::join(folder, title + ".pdf"), make);
  if (path) report_folder_ = sheet_folder(*path);
  return path;
}

} // namespace lw
