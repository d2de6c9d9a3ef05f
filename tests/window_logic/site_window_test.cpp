/*
 * Tests the site window's logic over units written into PROJECTS, with a fake network, a skipping
 * clock and other fakes grouped into SitePorts. RecordingView keeps every call the logic makes to
 * its view. start() creates the master folder, attaches the view and runs FormShow, so units
 * written before it are the ones listed. The helpers find a unit's row by name and read its cells.
 * Tests cover rows and states, filter, search and sort, typed addresses, probing, update passes
 * with stop and retry, line tests and the site report.
 */
#include "core/identity.h"
#include "core/text_ids.h"
#include "echo_network.h"
#include "fakes.h"
#include "platform/appender.h"
#include "platform/files.h"
#include "platform/process.h"
#include "program_folder.h"
#include "site_units.h"
#include "stand_in.h"
#include "window_logic/site_window.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

namespace stdfs = std::filesystem;
using Device = test::FakeNetwork::Device;

// What the view was told, in order.
class RecordingView : public SiteWindowView {
public:
  // Counts full rebuilds of the rows; single-row changes go into changed.
  void show_rows() override { ++rebuilt; }
  void show_row(std::size_t unit) override { changed.push_back(unit); }
  void show_running(bool running) override { runs.push_back(running); }
  void show_status(const std::string& text) override { status = text; }
  void select_units(const std::vector<std::size_t>& units) override { selected = units; }
  void show_line_test(const OpenConfiguration& conf) override { line_tests.push_back(conf); }
  std::vector<OpenConfiguration> line_tests;
  int rebuilt = 0;
  std::vector<std::size_t> changed;
  std::vector<bool> runs;
  std::string status;
  std::vector<std::size_t> selected;
};

class SiteWindow : public testing::Test, public test::ProgramFolder {
protected:
  // Writes a unit at the given address and returns write_unit's result, which mark_sent takes to
  // record a send.
  std::string unit(const std::string& name, const std::string& address) {
    return test::write_unit(folders.Projects_Dir, name, test::set_at(address));
  }
  // The index of a unit by name.
  std::size_t at(const std::string& name) const {
    for (std::size_t i = 0; i < logic.unit_count(); ++i)
      if (logic.unit(i).name == name) return i;
    ADD_FAILURE() << "no unit " << name;
    return 0;
  }
  std::string cell(const std::string& name, SiteColumn column) const {
    // Cells are indexed by the numeric value of the column.
    return logic.row(at(name)).cells[static_cast<std::size_t>(column)];
  }
  std::vector<std::string> shown_names() const {
    std::vector<std::string> names;
    for (std::size_t i : logic.shown())
      names.push_back(logic.unit(i).name);
    return names;
  }
  // Returns empty if the unit has no update log. Otherwise it drops the last two characters, the
  // final line ending, and returns the text after the last newline. With a single line, rfind
  // gives npos, and npos + 1 wraps to 0, so the whole line is returned.
  std::string last_log_line(const std::string& name) const {
    const std::string path = update_log_path(fs::join(folders.Projects_Dir, name));
    if (!stdfs::exists(test::fs_path(path))) return {};
    std::string log = test::read_file(path);
    log.resize(log.size() - 2);
    return log.substr(log.rfind('\n') + 1);
  }
  void start() {
    // The master folder has to exist before FormShow runs.
    stdfs::create_directories(test::fs_path(folders.Master_Dir));
    logic.set_view(&view);
    logic.FormShow();
  }

  test::FakeNetwork network;
  test::NetworkEcho echo{network};
  test::SkippingClock clock;
  SystemLauncher launcher;
  // The port lambda calls whatever between holds at that moment, so a test can reassign it later,
  // for example to call Stop while probes wait.
  std::function<void()> between = [] {};
  test::FakeFilePicker files;
  test::FakeUrlOpener urls;
  test::FakeWallClock wall;
  test::FakePdfRenderer pdf;
  FileAppender appender;
  // The last entry builds a new NetworkEcho over the same fake network each time it is called.
  SitePorts ports{{messages, files, urls, wall, &pdf},
                  {echo, clock, launcher, [this] { between(); }, [] {}},
                  {wall, appender},
                  [this] { return std::make_unique<test::NetworkEcho>(network); }};
  // Declared after ports so that ports exists when logic is constructed.
  SiteWindowLogic logic{folders, catalogue, ports};
  RecordingView view;
};

TEST_F(SiteWindow, RowsShowEachUnitAndMarkAnAddressThatMoves) {
  // Hall A was sent at .9 and then rewritten at .11. The address now stays .9, the configured
  // address shows .11, and the row is marked as moving.
  test::mark_sent(unit("Hall A", "10.0.0.9"));
  unit("Hall A", "10.0.0.11"); // changed since: the next update moves it
  Par_Gen_Set refused = test::set_at("10.0.0.4");
  // A Modbus ID of 0 makes Hall C refused.
  refused.MODBUS_SLAVE_IDDEVICE = "0";
  test::write_unit(folders.Projects_Dir, "Hall C", refused);
  unit("Hall B", "10.0.0.12");
  // A folder with no unit in it is listed as not a configuration.
  stdfs::create_directories(test::fs_path(fs::join(folders.Projects_Dir, "notes")));
  start();

  ASSERT_EQ(logic.unit_count(), 4u);
  const SiteRow a = logic.row(at("Hall A"));
  EXPECT_EQ(a.cells[static_cast<std::size_t>(SiteColumn::AddressNow)], "10.0.0.9");
  EXPECT_EQ(a.cells[static_cast<std::size_t>(SiteColumn::ConfiguredAddress)], "10.0.0.11");
  EXPECT_TRUE(a.moves);
  EXPECT_NE(a.tips[static_cast<std::size_t>(SiteColumn::ConfiguredAddress)].find("10.0.0.9"),
            std::string::npos);
  EXPECT_FALSE(a.address_editable) << "the record says where the device is";
  EXPECT_EQ(cell("Hall A", SiteColumn::State), "Changed");
  EXPECT_EQ(cell("Hall A", SiteColumn::Changes), "2 fields, 0 channels");
  EXPECT_EQ(cell("Hall A", SiteColumn::Mask), "255.255.255.0");
  EXPECT_EQ(cell("Hall A", SiteColumn::ModbusId), "10");
  EXPECT_EQ(cell("Hall A", SiteColumn::Channels), "512");

  const SiteRow b = logic.row(at("Hall B"));
  EXPECT_EQ(b.cells[static_cast<std::size_t>(SiteColumn::AddressNow)], "10.0.0.12");
  EXPECT_FALSE(b.moves);
  EXPECT_TRUE(b.address_editable) << "never sent: a factory-fresh device may answer elsewhere";
  EXPECT_EQ(cell("Hall B", SiteColumn::State), "Never sent");
  EXPECT_EQ(cell("Hall B", SiteColumn::LastAttempt), catalogue.text(text_id::kSiteReportNoAttempt));

  EXPECT_EQ(cell("Hall C", SiteColumn::State), "Refused");
  EXPECT_FALSE(logic.row(at("Hall C")).tips[static_cast<std::size_t>(SiteColumn::State)].empty());
  EXPECT_FALSE(logic.row(at("Hall C")).address_editable);
  EXPECT_EQ(cell("notes", SiteColumn::State), "Not a configuration");
  // That folder cannot be opened, while a refused unit can.
  EXPECT_EQ(logic.open(at("notes")), std::nullopt);
  EXPECT_EQ(logic.open(at("Hall C")), "Hall C") << "a refused configuration is opened to be mended";
  EXPECT_EQ(logic.heading(SiteColumn::ModbusId).back() != ':', true);

  // A row's menu tests the line of its configuration, of a folder none.
  logic.Test_Line(at("notes"));
  logic.Test_Line(at("Hall B"));
  ASSERT_EQ(view.line_tests.size(), 1u);
  EXPECT_EQ(view.line_tests[0].Conf_Dir, fs::join(folders.Projects_Dir, "Hall B"));
  EXPECT_EQ(view.line_tests[0].File_DMX_Default, fs::join(view.line_tests[0].Conf_Dir, kDmxDefaultFile));
}

TEST_F(SiteWindow, FilterSearchAndSortDecideTheRowsShown) {
  unit("b-10", "10.0.0.10");
  unit("A-9", "10.0.0.9");
  test::mark_sent(unit("c-200", "10.0.0.200"));
  stdfs::create_directories(test::fs_path(fs::join(folders.Projects_Dir, "d-none")));
  start();
  using V = std::vector<std::string>;
  // The default order is by name, and the status text counts shown rows out of all rows.
  EXPECT_EQ(shown_names(), (V{"A-9", "b-10", "c-200", "d-none"}));
  EXPECT_EQ(logic.shown_count(), "4 of 4 shown");

  struct Case {
    SiteColumn column;
    bool ascending;
    V names;
  };
  // Addresses sort as numbers; a row with none stays last either way.
  const Case cases[] = {
      {SiteColumn::AddressNow, true, {"A-9", "b-10", "c-200", "d-none"}},
      {SiteColumn::AddressNow, false, {"c-200", "b-10", "A-9", "d-none"}},
      {SiteColumn::Name, false, {"d-none", "c-200", "b-10", "A-9"}},
      {SiteColumn::State, true, {"A-9", "b-10", "d-none", "c-200"}},
  };
  for (const Case& c : cases) {
    logic.sort_by(c.column, c.ascending);
    EXPECT_EQ(shown_names(), c.names) << static_cast<int>(c.column) << " " << c.ascending;
  }

  logic.sort_by(SiteColumn::Name, true);
  logic.set_filter(UnitState::NeverSent);
  EXPECT_EQ(shown_names(), (V{"A-9", "b-10"}));
  // The search "B-" finds "b-10", so it ignores case.
  logic.set_search("B-");
  EXPECT_EQ(shown_names(), (V{"b-10"}));
  EXPECT_EQ(logic.shown_count(), "1 of 4 shown");
  logic.set_filter(std::nullopt);
  logic.set_search("");
  EXPECT_EQ(shown_names().size(), 4u);
  // Nine sort, filter and search calls follow start, and each can rebuild the rows.
  EXPECT_GE(view.rebuilt, 8);

  // The selection buttons pick among the rows shown only.
  logic.set_search("A");
  logic.Select(Selection::NeverSent);
  EXPECT_EQ(view.selected, (std::vector<std::size_t>{at("A-9")}));
}

TEST_F(SiteWindow, AnAddressIsTypedOnlyForAUnitNeverSent) {
  unit("fresh", "10.0.0.5");
  test::mark_sent(unit("sent", "10.0.0.6"));
  start();
  EXPECT_TRUE(logic.type_address(at("fresh"), "10.0.0.250"));
  EXPECT_EQ(cell("fresh", SiteColumn::AddressNow), "10.0.0.250");
  EXPECT_TRUE(logic.row(at("fresh")).address_typed);
  EXPECT_TRUE(logic.row(at("fresh")).moves);

  // No address, or one no device can answer at.
  for (const char* refused : {"10.0.0", "0.0.0.0", "255.255.255.255", "224.0.0.1", "10.0.0.1 x"}) {
    messages.shown.clear();
    EXPECT_FALSE(logic.type_address(at("fresh"), refused)) << refused;
    EXPECT_EQ(messages.last_text(), catalogue.text(text_id::kMsgCheckIpAddress)) << refused;
    EXPECT_EQ(cell("fresh", SiteColumn::AddressNow), "10.0.0.250") << "a refused text changes nothing";
  }
  // Surrounding spaces are trimmed before the address is checked.
  EXPECT_TRUE(logic.type_address(at("fresh"), " 10.0.0.251 "));
  EXPECT_EQ(cell("fresh", SiteColumn::AddressNow), "10.0.0.251");

  // A unit already sent refuses any typed address.
  EXPECT_FALSE(logic.type_address(at("sent"), "10.0.0.7"));
  EXPECT_EQ(cell("sent", SiteColumn::AddressNow), "10.0.0.6");

  // An empty text clears the typed address, and the row goes back to its configured one.
  EXPECT_TRUE(logic.type_address(at("fresh"), ""));
  EXPECT_EQ(cell("fresh", SiteColumn::AddressNow), "10.0.0.5");
  EXPECT_FALSE(logic.row(at("fresh")).address_typed);
}

TEST_F(SiteWindow, ProbeAllMarksEachRowAndStopEndsItAtOnce) {
  unit("a", "10.0.0.1");
  unit("b", "10.0.0.2");
  unit("c", "10.0.0.3");
  stdfs::create_directories(test::fs_path(fs::join(folders.Projects_Dir, "z-none")));
  network.set("10.0.0.1", Device::Answers);
  network.set("10.0.0.3", Device::Answers);
  start();
  // c answers at .3, but it is probed at its typed .30, where nothing answers.
  logic.type_address(at("c"), "10.0.0.30"); // silent there
  logic.Probe_All();
  EXPECT_EQ(cell("a", SiteColumn::Reachable), "Answers");
  EXPECT_EQ(cell("b", SiteColumn::Reachable), "Silent");
  EXPECT_EQ(cell("c", SiteColumn::Reachable), "Silent");
  EXPECT_EQ(cell("z-none", SiteColumn::Reachable), "");
  // z-none is not probed, which gives 1 answered, 2 silent and 1 not probed from 3 requests. The
  // view was told running, then stopped.
  EXPECT_EQ(view.status, "Probe ended. Answered: 1, silent: 2, not probed: 1");
  EXPECT_EQ(view.runs, (std::vector<bool>{true, false}));
  EXPECT_EQ(network.asked().size(), 3u);

  // Stop pressed while the probes wait: the rows not yet answered go back to
  // unknown, and the call returns.
  network.set("10.0.0.2", Device::Held);
  network.set("10.0.0.1", Device::Held);
  between = [this] { logic.Stop(); };
  logic.Probe_All();
  EXPECT_EQ(cell("a", SiteColumn::Reachable), "");
  EXPECT_EQ(cell("b", SiteColumn::Reachable), "");
  EXPECT_NE(view.status.find("Cancelled"), std::string::npos) << view.status;
  EXPECT_FALSE(logic.running());
}

TEST_F(SiteWindow, UpdateSelectedRunsThePassAndRetryFailedTakesWhatFailed) {
  unit("a", "10.0.0.1");
  unit("b-silent", "10.0.0.2");
  unit("c-failing", "10.0.0.3");
  Par_Gen_Set refused = test::set_at("10.0.0.4");
  refused.MODBUS_SLAVE_IDDEVICE = "0";
  test::write_unit(folders.Projects_Dir, "d-refused", refused);
  network.set("10.0.0.1", Device::Answers);
  network.set("10.0.0.3", Device::Answers);
  network.set("10.0.0.4", Device::Answers);
  test::stand_in_failing_for(dir, "10.0.0.3", 5);
  start();

  // Nothing selected: said, nothing sent.
  logic.Update_Selected({});
  EXPECT_EQ(messages.last_text(), catalogue.text(text_id::kSiteNothingSelected));
  // The engineer says no: nothing sent.
  messages.answer_yes = false;
  logic.Update_Selected({at("a")});
  EXPECT_TRUE(network.asked().empty());
  EXPECT_EQ(last_log_line("a"), "");

  messages.answer_yes = true;
  // Four units are selected, but refused d is not counted, so the confirmation says 3.
  logic.Update_Selected({at("a"), at("b-silent"), at("c-failing"), at("d-refused")});
  // The refused one is not counted among the devices to update.
  EXPECT_NE(messages.last_text().find("one after another: 3."), std::string::npos) << messages.last_text();
  EXPECT_EQ(cell("a", SiteColumn::Pass), "Updated");
  EXPECT_EQ(cell("a", SiteColumn::State), "Up to date") << "the row shows what the record holds now";
  EXPECT_EQ(cell("a", SiteColumn::Reachable), "Answers");
  EXPECT_EQ(cell("b-silent", SiteColumn::Pass), "Not found");
  EXPECT_EQ(cell("b-silent", SiteColumn::Reachable), "Silent");
  EXPECT_EQ(cell("c-failing", SiteColumn::Pass).rfind("Failed", 0), 0u)
      << cell("c-failing", SiteColumn::Pass);
  EXPECT_NE(logic.row(at("c-failing")).tips[static_cast<std::size_t>(SiteColumn::Pass)].find("5"),
            std::string::npos);
  EXPECT_EQ(cell("d-refused", SiteColumn::Pass), "Not sent");
  EXPECT_EQ(last_log_line("d-refused"), "");
  EXPECT_EQ(view.status, "Pass ended: Updated 1, Not found 1, Failed 1, Not sent 1");
  EXPECT_TRUE(logic.can_retry());

  // Retry Failed selects what failed and, agreed, sends it again.
  network.set("10.0.0.2", Device::Answers);
  test::stand_in(dir, 0);
  logic.Retry_Failed();
  EXPECT_EQ(view.selected, (std::vector<std::size_t>{at("b-silent"), at("c-failing")}));
  EXPECT_EQ(cell("b-silent", SiteColumn::Pass), "Updated");
  EXPECT_EQ(cell("c-failing", SiteColumn::Pass), "Updated");
  EXPECT_EQ(view.status, "Pass ended: Updated 2");
  EXPECT_FALSE(logic.can_retry());
}

// Stop is called as soon as b is asked. b ends as cancelled, c is never started and gets no log
// line, and can_retry stays false.
TEST_F(SiteWindow, StopDuringAPassStartsNoFurtherUnit) {
  unit("a", "10.0.0.1");
  unit("b", "10.0.0.2");
  unit("c", "10.0.0.3");
  network.set("10.0.0.1", Device::Answers);
  network.set("10.0.0.2", Device::Held);
  network.on_request([this](const std::string& address) {
    if (address == "10.0.0.2") logic.Stop();
  });
  test::stand_in(dir, 0);
  start();
  logic.Update_Selected({at("a"), at("b"), at("c")});
  EXPECT_EQ(cell("a", SiteColumn::Pass), "Updated");
  EXPECT_EQ(cell("b", SiteColumn::Pass), "Cancelled");
  EXPECT_EQ(cell("c", SiteColumn::Pass), "Not started");
  EXPECT_EQ(last_log_line("c"), "");
  EXPECT_FALSE(logic.can_retry()) << "a stop is no failure";
  EXPECT_FALSE(logic.running());
}

// Only the typed .250 is asked. After the update, the row shows the configured .5 again and can no
// longer be edited.
TEST_F(SiteWindow, TheUnitTypedForIsProbedAndUpdatedThere) {
  unit("fresh", "10.0.0.5");
  network.set("10.0.0.250", Device::Answers);
  test::stand_in(dir, 0);
  start();
  logic.type_address(at("fresh"), "10.0.0.250");
  logic.Update_Selected({at("fresh")});
  EXPECT_EQ(network.asked(), (std::vector<std::string>{"10.0.0.250"}));
  EXPECT_EQ(cell("fresh", SiteColumn::Pass), "Updated");
  // The device took its configuration: it is at its own address now.
  EXPECT_EQ(cell("fresh", SiteColumn::AddressNow), "10.0.0.5");
  EXPECT_FALSE(logic.row(at("fresh")).address_editable);
}

TEST_F(SiteWindow, SiteReportIsWrittenWhereTheUserSays) {
  unit("Hall A", "10.0.0.1");
  start();
  files.answer = dir.file("site.html");
  // The report is written where the picker says. Choosing a .txt name returns nothing and writes
  // no file.
  ASSERT_EQ(logic.Site_Report(), dir.file("site.html"));
  const std::string html = test::read_file(dir.file("site.html"));
  EXPECT_NE(html.find("Hall A"), std::string::npos);
  EXPECT_NE(html.find(catalogue.text(text_id::kSiteReportTitle)), std::string::npos);
  files.answer = dir.file("site.txt");
  EXPECT_EQ(logic.Site_Report(), std::nullopt);
  EXPECT_FALSE(stdfs::exists(test::fs_path(dir.file("site.txt"))));
}

} // namespace
} // namespace lw
