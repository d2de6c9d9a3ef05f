#pragma once
#include "site/site_pass.h"
#include "site/unit_status.h"
#include "update/probe.h"
#include "update/update_ports.h"
#include "update/update_record.h"
#include "window_logic/sheet_output.h"

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lw {

struct ProgramFolders;
struct OpenConfiguration;
struct Catalogue;

enum class SiteColumn {
  Name,
  AddressNow,
  ConfiguredAddress,
  Mask,
  ModbusId,
  Channels,
  State,
  Changes,
  LastAttempt,
  Reachable,
  Pass,
};
inline constexpr std::size_t kSiteColumnCount = static_cast<std::size_t>(SiteColumn::Pass) + 1;

// One unit's row as the list shows it.
struct SiteRow {
  std::array<std::string, kSiteColumnCount> cells;
  std::array<std::string, kSiteColumnCount> tips; // empty: none
  bool moves = false;                             // the configured address is not the address now
  bool address_typed = false;                     // the address now is one the engineer typed
  bool address_editable = false;                  // no image was ever sent: the address now may be typed
};

// What the site window's logic asks of its view.
class SiteWindowView {
public:
  virtual ~SiteWindowView() = default;
  // Which units are shown, or their order, changed: the list is built again.
  virtual void show_rows() = 0;
  // One unit's row changed where it stands.
  virtual void show_row(std::size_t unit) = 0;
  // A probe or a pass runs: Stop alone of the buttons is usable.
  virtual void show_running(bool running) = 0;
  // The line under the list.
  virtual void show_status(const std::string& text) = 0;
  virtual void select_units(const std::vector<std::size_t>& units) = 0;
  // The line test window on a unit's configuration.
  virtual void show_line_test(const OpenConfiguration& conf) = 0;
};

struct SitePorts {
  SheetPorts sheet;
  // Its `cancelled` and `progress` are the window's own.
  UpdatePorts update;
  RecordPorts record;
  // One echo client for each probe in flight.
  std::function<std::unique_ptr<EchoClient>()> make_echo;
};

// The site window: every folder of PROJECTS with its state, probed at once
// and updated in one pass, each unit as step 4 updates one.
class SiteWindowLogic {
public:
  SiteWindowLogic(const ProgramFolders& folders, const Catalogue& catalogue, SitePorts ports);
  SiteWindowLogic(const SiteWindowLogic&) = delete;
  SiteWindowLogic& operator=(const SiteWindowLogic&) = delete;

  void set_view(SiteWindowView* view) { view_ = view; }

  // Reads every unit again; what answered and the last pass are forgotten,
  // the addresses typed for units never sent are kept for the program's run.
  void FormShow();

  std::string heading(SiteColumn column) const;
  std::size_t unit_count() const { return units_.size(); }
  const UnitStatus& unit(std::size_t unit) const { return units_[unit]; }
  SiteRow row(std::size_t unit) const;

  // The units shown, in the order shown: those in the state filtered for
  // (all when none) whose name holds the search text, ignoring case, sorted
  // by the column chosen.
  const std::vector<std::size_t>& shown() const { return shown_; }
  void set_filter(std::optional<UnitState> state);
  void set_search(const std::string& text);
  void sort_by(SiteColumn column, bool ascending);
  // "12 of 40 shown".
  std::string shown_count() const;

  // The address a unit never sent answers at, typed in its row: a factory-
  // fresh device. An empty text goes back to its configured address; a text
  // that is no address is refused with a message and changes nothing.
  bool type_address(std::size_t unit, const std::string& text);

  // Probes every unit at its address now at once and marks each row as its
  // device answers or stays silent. Stop ends it at once.
  void Probe_All();
  // Selects the shown units the selection picks; none that can't be sent.
  void Select(Selection selection);
  // Selects the units the last pass could not update, as it left them, and
  // updates them again once the user agrees.
  void Retry_Failed();
  bool can_retry() const { return !last_failed_.empty(); }
  // Asks, then updates the units one after another as step 4 updates one,
  // each row showing its progress and its end; the status line sums up.
  void Update_Selected(const std::vector<std::size_t>& units);
  // A running probe ends at its next look and no further unit starts; an
  // updater already running is waited for.
  void Stop() { stop_requested_ = true; }
  bool running() const { return running_; }

  // The configuration to open for this row, as the open dialog opens one;
  // nothing for a folder that holds none.
  std::optional<std::string> open(std::size_t unit) const;
  // Tests the line of the unit's configuration, from its row's menu.
  void Test_Line(std::size_t unit);

  // The site report, written where the user says.
  std::optional<std::string> Site_Report();

  // How every unit of a pass is updated, as step 4's dialog offers it.
  int Update_Option_Index = 0;
  bool Update_Read_Back = true;

private:
  enum class Probe { None, Probing, Answers, Silent, CannotProbe };
  struct Marks {
    Probe probe = Probe::None;
    std::string probe_text; // why it could not be probed
    std::string pass;       // its progress or its end in this pass
    std::string pass_tip;
  };

  std::string address_to_use(std::size_t unit) const;
  std::optional<Ipv4> typed(std::size_t unit) const;
  std::optional<Ipv4> shown_address(std::size_t unit) const;
  void refilter();
  void begin_run();
  void end_run(const std::string& status);
  void mark_probe(std::size_t unit, const ProbeOutcome& outcome);
  void finish_unit(std::size_t unit, const PassUnitResult& result);
  std::string pass_summary(const PassSummary& summary) const;
  const TextTable& texts() const;

  const ProgramFolders& folders_;
  const Catalogue& catalogue_;
  SitePorts ports_;
  SiteWindowView* view_ = nullptr;
  std::vector<UnitStatus> units_;
  std::vector<Marks> marks_;
  std::map<std::string, Ipv4> typed_; // by configuration name
  std::vector<std::size_t> shown_;
  std::optional<UnitState> filter_;
  std::string search_;
  SiteColumn sort_column_ = SiteColumn::Name;
  bool ascending_ = true;
  std::vector<std::size_t> last_failed_;
  std::string report_folder_;
  bool running_ = false;
  bool stop_requested_ = false;
};

} // namespace lw
