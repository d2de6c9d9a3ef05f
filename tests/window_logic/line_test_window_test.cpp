/*
 * Tests for LineTestWindowLogic, which reads and writes a converter's Modbus registers over a
 * serial port and logs each test. The fixture writes a four-channel unit into the projects folder
 * and opens it. The logic gets fakes for messages, the clock, the wall clock and log lines, a
 * fixed list of ports, and a factory that wraps the fake master in a GatedMaster each time it is
 * called. Read, Write and Find put a test in flight, and settle ticks the logic until it is no
 * longer in flight. Tests then check cells, counts, status, view calls and log lines; GatedMaster
 * can hold requests so a test can cancel or close mid-test.
 */
#include "core/text.h"
#include "core/text_ids.h"
#include "fakes.h"
#include "line/line_log.h"
#include "line/line_texts.h"
#include "platform/files.h"
#include "program_folder.h"
#include "site_units.h"
#include "window_logic/line_test_window.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace lw {
namespace {

using Kind = ModbusReply::Kind;

// What the view was told, in order.
class RecordingView : public LineTestView {
public:
  // Each show_ call is counted. runs keeps every show_running argument in order, and status keeps
  // only the last text.
  void show_settings() override { ++settings; }
  void show_rows() override { ++rows; }
  void show_values() override { ++values; }
  void show_running(bool running) override { runs.push_back(running); }
  void show_status(const std::string& text) override { status = text; }
  int settings = 0, rows = 0, values = 0;
  std::vector<bool> runs;
  std::string status;
};

class LineTestWindow : public testing::Test, public test::ProgramFolder {
protected:
  LineTestWindow() {
    // Slave 10's holding registers 0–3 hold 12, 0, 255 and 7, and its input registers hold 1–4.
    // Reads show these values.
    master.slaves[10].holding = {{0, 12}, {1, 0}, {2, 255}, {3, 7}};
    master.slaves[10].input = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
    logic.set_view(&view);
  }
  // The destructor body runs before the members are destroyed, so any test still in flight is
  // closed while the fakes it uses still exist.
  ~LineTestWindow() override { logic.close(); }

  // A converter of four channels at 9600 8N1, slave 10, driving its DMX
  // line from one register a channel, unless the test changes the set.
  OpenConfiguration unit(const std::function<void(Par_Gen_Set&)>& change = {}) {
    Par_Gen_Set set;
    set.DMX_DMX = 1;
    set.DMX_Num_Channels = "4";
    set.MODBUS_SLAVE_BAUDRATE = 3;
    set.MODBUS_SLAVE_PARITY = 0;
    set.MODBUS_SLAVE_STOPBITS = 0;
    set.MODBUS_SLAVE_IDDEVICE = "10";
    set.MODBUS_SLAVE_DMX_MAP = true;
    // The change is applied after the defaults, so a test alters only the fields it names.
    if (change) change(set);
    const DMX_Def_Table dmx{{"0", "Spot"}, {"0", "Wash"}, {"0", ""}, {"0", "Haze"}};
    return configuration_at("Hall A", test::write_unit(folders.Projects_Dir, "Hall A", set, dmx));
  }
  void open(const std::function<void(Par_Gen_Set&)>& change = {}) {
    conf = unit(change);
    // An ASSERT inside this helper only returns from the helper, so the calling test goes on even
    // if open fails.
    ASSERT_TRUE(logic.open(conf));
  }
  // Lets the running test end and the logic take its end.
  void settle() {
    while (logic.test_in_flight()) {
      // tick is what lets the logic take a finished test's result. The sleep gives the test time
      // to end between ticks.
      logic.tick();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::string cell(int row, LineColumn column) const { return logic.cell(row, column); }
  std::string text(int id) const { return catalogue.text(id); }
  std::vector<std::string> log_lines() const {
    // This gives the lines the logic handed to the appender, in order.
    std::vector<std::string> lines;
    for (const auto& asked : appender.asked)
      lines.push_back(asked.line);
    return lines;
  }
  std::vector<std::string> confirms() const {
    std::vector<std::string> asked;
    for (const auto& shown : messages.shown)
      if (shown.kind == "confirm") asked.push_back(shown.text);
    return asked;
  }

  test::FakeModbusMaster master;
  // The factory sets gate each time the logic asks for a master. Tests use it right after open(),
  // so a master is made by then.
  test::GatedMaster* gate = nullptr;
  test::FakeClock clock;
  test::FakeWallClock wall;
  test::FakeAppender appender;
  RecordingView view;
  LineTestWindowLogic logic{catalogue,
                            {messages, clock, wall, appender,
                             [this] {
                               auto made = std::make_unique<test::GatedMaster>(master);
                               gate = made.get();
                               return made;
                             },
                             [] {
                               // The first listed port is the one a newly opened window takes.
                               return std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0"};
                             }}};
};

TEST_F(LineTestWindow, OpensOnTheConfigurationsLineAsCompiledWhenNeverSent) {
  open();
  EXPECT_EQ(logic.port(), "/dev/ttyUSB0");
  // The configured line leaves the port empty; the port is chosen separately.
  EXPECT_EQ(logic.configured().line, (SerialLine{"", 9600, Parity::None, 1}));
  EXPECT_EQ(logic.configured().slave, 10);
  EXPECT_NE(logic.configured_text().find("9600 8N1, slave 10"), std::string::npos) << logic.configured_text();
  EXPECT_NE(logic.configured_text().find(text(text_id::kLineSourceCompiled)), std::string::npos);
  EXPECT_EQ(logic.layout_text(), "");
  ASSERT_EQ(logic.row_count(), 4);
  EXPECT_EQ(cell(0, LineColumn::Channel), "1");
  EXPECT_EQ(cell(0, LineColumn::Mnemonic), "Spot");
  // Register is counted from zero, so channel 4 shows "3". Value stays empty until something is
  // read.
  EXPECT_EQ(cell(3, LineColumn::Register), "3");
  EXPECT_EQ(cell(3, LineColumn::Value), "");
  EXPECT_EQ(view.rows, 1);

  // Once the configuration is marked sent, opening again reads the last-sent settings and says so.
  test::mark_sent(conf.Conf_Dir);
  ASSERT_TRUE(logic.open(conf));
  EXPECT_EQ(logic.configured().source, LineSettings::Source::LastSent);
  EXPECT_NE(logic.configured_text().find(text(text_id::kLineSourceSent)), std::string::npos);
}

TEST_F(LineTestWindow, WithoutSettingsTheWindowStaysClosedAndSaysWhy) {
  conf = unit();
  // A last-sent file that cannot be read as an image keeps the window closed. The error names the
  // configuration, and no rows are shown.
  test::write_file(last_sent_path(conf.Conf_Dir), "not an image");
  EXPECT_FALSE(logic.open(conf));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, "error");
  EXPECT_NE(messages.shown[0].text.find("Hall A"), std::string::npos);
  EXPECT_EQ(view.rows, 0);
}

TEST_F(LineTestWindow, ReadShowsTheRegistersTheCountsAndLogsTheTest) {
  open();
  logic.Read();
  EXPECT_TRUE(logic.running());
  settle();
  EXPECT_FALSE(logic.running());
  EXPECT_EQ((std::vector<std::string>{cell(0, LineColumn::Value), cell(1, LineColumn::Value),
                                      cell(2, LineColumn::Value), cell(3, LineColumn::Value)}),
            (std::vector<std::string>{"12", "0", "255", "7"}));
  ASSERT_FALSE(master.requests.empty());
  EXPECT_EQ(master.requests[0].slave, 10);
  EXPECT_EQ(master.requests[0].function, ModbusFunction::ReadHoldingRegisters);
  EXPECT_EQ(master.opened_lines.back(), (SerialLine{"/dev/ttyUSB0", 9600, Parity::None, 1}));
  EXPECT_EQ(logic.counts().answers, 1);
  EXPECT_EQ(logic.counts_text(),
            fill_places(text(text_id::kLineCounts), std::vector<std::string>{"1", "0", "0", "0"}));
  // The first false comes from open. Read then shows true, and false when the test ends.
  EXPECT_EQ(view.runs, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(view.status, fill_places(text(text_id::kLineReadDone), std::vector<std::string>{"4"}));
  ASSERT_EQ(appender.asked.size(), 1u);
  EXPECT_EQ(appender.asked[0].path, line_log_path(conf.Conf_Dir));
  EXPECT_NE(appender.asked[0].line.find("/dev/ttyUSB0"), std::string::npos);
  EXPECT_NE(appender.asked[0].line.find(kReadAction), std::string::npos);
  // The line goes through the appender to the configuration's line log, and the answered word
  // reaches the file.
  EXPECT_NE(test::read_file(line_log_path(conf.Conf_Dir)).find(LineLogEntry::kAnsweredWord),
            std::string::npos);
}

TEST_F(LineTestWindow, InputRegistersAreReadByFunction04) {
  open();
  // This switch alone moves the read from holding registers to input registers, so cell 3 shows 4
  // instead of 7.
  logic.input_registers = true;
  logic.Read();
  settle();
  EXPECT_EQ(master.requests.back().function, ModbusFunction::ReadInputRegisters);
  EXPECT_EQ(cell(3, LineColumn::Value), "4");
}

TEST_F(LineTestWindow, FailuresAreCountedAndSaidInPlainWords) {
  struct Case {
    Kind kind;
    int code;
    // A member pointer picks the one counter each failure must raise to 1.
    int LineCounts::*counted;
  };
  for (const Case& c :
       {Case{Kind::Timeout, 0, &LineCounts::timeouts}, Case{Kind::Exception, 2, &LineCounts::exceptions},
        Case{Kind::BadCrc, 0, &LineCounts::bad_replies}}) {
    open();
    ModbusReply reply;
    reply.kind = c.kind;
    reply.modbus_exception = c.code;
    reply.system_text = "the library's words";
    // The scripted reply answers in place of slave 10.
    master.script.push_back(reply);
    logic.Read();
    settle();
    EXPECT_EQ(logic.counts().*c.counted, 1) << static_cast<int>(c.kind);
    EXPECT_EQ(logic.counts().answers, 0);
    // The status text is the one reply_text gives for that reply. Failures of the line raise no
    // message box.
    EXPECT_EQ(view.status, reply_text(reply, catalogue.Text_Table));
    EXPECT_FALSE(logic.running());
  }
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LineTestWindow, EveryReadBeginsASecondAfterTheLastUntilCancelled) {
  open();
  logic.every_second = true;
  logic.Read();
  settle();
  const std::size_t first = master.requests.size();
  // A tick straight after the first read starts nothing.
  logic.tick();
  EXPECT_EQ(master.requests.size(), first);
  EXPECT_TRUE(logic.running());
  clock.now += 999;
  logic.tick();
  EXPECT_FALSE(logic.test_in_flight());
  // The next read starts at exactly 1000 ms on the fake clock, not at 999.
  clock.now += 1;
  logic.tick();
  EXPECT_TRUE(logic.test_in_flight());
  settle();
  EXPECT_EQ(master.requests.size(), 2 * first);
  EXPECT_EQ(logic.counts().answers, 2);
  // The same answer twice is logged once.
  EXPECT_EQ(appender.asked.size(), 1u);
  logic.Cancel();
  EXPECT_FALSE(logic.running());
  clock.now += 5000;
  // After Cancel, even 5000 ms later no request is sent.
  logic.tick();
  EXPECT_EQ(master.requests.size(), 2 * first);
  EXPECT_EQ(view.runs.back(), false);
}

TEST_F(LineTestWindow, WriteAsksOnceThenSendsOneRegisterBy06AndNeighboursBy16) {
  open();
  messages.answer_yes = false;
  logic.Write({2}, 200);
  // A declined confirm sends nothing.
  EXPECT_EQ(confirms().size(), 1u);
  EXPECT_TRUE(master.requests.empty());

  messages.answer_yes = true;
  logic.Write({2}, 200);
  settle();
  ASSERT_EQ(master.requests.size(), 1u);
  EXPECT_EQ(master.requests[0].function, ModbusFunction::WriteSingleRegister);
  EXPECT_EQ(master.requests[0].first, 2);
  EXPECT_EQ(master.requests[0].values, (std::vector<std::uint16_t>{200}));

  // The question came with the previous, accepted write and is not asked again. Neighbours given
  // as {1, 0} go out as one function-16 request from register 0, with the value repeated.
  logic.Write({1, 0}, 5);
  settle();
  EXPECT_EQ(confirms().size(), 2u);
  ASSERT_EQ(master.requests.size(), 2u);
  EXPECT_EQ(master.requests[1].function, ModbusFunction::WriteMultipleRegisters);
  EXPECT_EQ(master.requests[1].first, 0);
  EXPECT_EQ(master.requests[1].values, (std::vector<std::uint16_t>{5, 5}));
  EXPECT_EQ(master.slaves[10].holding[1], 5);
  EXPECT_EQ(appender.asked.size(), 2u);
  EXPECT_NE(appender.asked[1].line.find(kWriteAction), std::string::npos);
}

TEST_F(LineTestWindow, AnInputConverterIsNeverWritten) {
  // DMX_DMX 0 is the input converter. can_write is false, and Write sends nothing and shows
  // nothing.
  open([](Par_Gen_Set& set) { set.DMX_DMX = 0; });
  EXPECT_FALSE(logic.can_write());
  EXPECT_EQ(logic.write_refusal(), text(text_id::kLineInputConverter));
  logic.Write({0}, 1);
  EXPECT_TRUE(master.requests.empty());
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(LineTestWindow, SharedRegistersShowBothChannelsAndTheRawValue) {
  open([](Par_Gen_Set& set) { set.MODBUS_SLAVE_DMX_MAP = false; });
  ASSERT_FALSE(logic.configured().one_per_register);
  EXPECT_EQ(logic.layout_text(), text(text_id::kLineShared));
  ASSERT_EQ(logic.row_count(), 2);
  // With two channels per register, four channels make two rows. The mnemonic of the third channel
  // is empty, so the second row shows "Haze" alone.
  EXPECT_EQ(cell(0, LineColumn::Channel), "1\u20132");
  EXPECT_EQ(cell(0, LineColumn::Mnemonic), "Spot / Wash");
  EXPECT_EQ(cell(1, LineColumn::Mnemonic), "Haze");
  EXPECT_EQ(logic.highest_value(), 65535);
  master.slaves[10].holding[1] = 0x0CFF;
  logic.Read();
  settle();
  // Shared registers are shown as four-digit hex, and the highest value allowed rises to 65535.
  EXPECT_EQ(cell(1, LineColumn::Value), "0x0CFF");
}

TEST_F(LineTestWindow, OverridesServeOneTestAndLeaveTheConfigurationAsItWas) {
  open();
  const std::string par_gen = test::read_file(conf.File_ParGen);
  logic.set_baud(19200);
  logic.set_parity(Parity::Even);
  logic.set_stop_bits(1);
  logic.set_slave(3);
  // The override points at slave 3, so slave 10's registers are copied there for it to answer.
  master.slaves[3] = master.slaves[10];
  logic.Read();
  settle();
  EXPECT_EQ(master.opened_lines.back(), (SerialLine{"/dev/ttyUSB0", 19200, Parity::Even, 1}));
  EXPECT_EQ(master.requests.back().slave, 3);
  EXPECT_EQ(test::read_file(conf.File_ParGen), par_gen);
  // Overrides reach only the line opened and the request. They write neither ParGen.xml nor a
  // last-sent file, and configured keeps 9600.
  EXPECT_FALSE(fs::exists(last_sent_path(conf.Conf_Dir)));
  EXPECT_EQ(logic.configured().line.baud, 9600u);
  logic.Reset();
  // Reset brings the settings back to the configured ones.
  EXPECT_EQ(logic.settings(), logic.configured());
}

TEST_F(LineTestWindow, FindWarnsFirstThenOffersWhatAnswered) {
  open();
  // At its configured address, at another rate and parity.
  master.answers_on = SerialLine{"", 19200, Parity::Even, 1};
  messages.answer_yes = false;
  logic.Find();
  EXPECT_EQ(confirms().size(), 1u);
  EXPECT_TRUE(master.requests.empty());

  messages.answer_yes = true;
  logic.Find();
  settle();
  EXPECT_GT(master.requests.size(), 1u);
  // The confirms are the declined warning, the accepted warning and then the offer of what
  // answered.
  ASSERT_EQ(confirms().size(), 3u);
  EXPECT_NE(confirms()[2].find("19200 8E1, slave 10"), std::string::npos);
  EXPECT_EQ(logic.settings().line.baud, 19200u);
  EXPECT_EQ(logic.settings().line.parity, Parity::Even);
  EXPECT_EQ(logic.configured().line.baud, 9600u);
  std::set<int> slaves;
  for (const auto& request : master.requests)
    slaves.insert(request.slave);
  // Slaves 1 to 247 are each tried, the full range of Modbus slave addresses.
  EXPECT_EQ(slaves.size(), 247u) << "the only test that sends to other addresses";
  EXPECT_NE(appender.asked.back().line.find(kFindAction), std::string::npos);
}

TEST_F(LineTestWindow, NothingAnsweringIsSaid) {
  open();
  // With no slaves, nothing answers. The status says so and the settings stay as configured.
  master.slaves.clear();
  logic.Find();
  settle();
  EXPECT_EQ(view.status, text(text_id::kLineNothingFound));
  EXPECT_EQ(logic.settings(), logic.configured());
}

TEST_F(LineTestWindow, CancelStopsTheSearchWithinOneTry) {
  open();
  master.slaves.clear();
  // Three requests pass the gate and the fourth is held. Cancel comes while that one waits, so no
  // more than four go out.
  gate->close_gate(3);
  logic.Find();
  ASSERT_TRUE(gate->wait_for_request());
  // Three tries have passed; the fourth waits at the gate.
  while (gate->passed() < 3)
    ASSERT_TRUE(gate->wait_for_request());
  logic.Cancel();
  gate->open_gate();
  settle();
  EXPECT_LE(gate->passed(), 4);
  EXPECT_EQ(view.status, text(text_id::kLineCancelled));
  EXPECT_FALSE(logic.running());
}

// What was sent before the window closed is in the log as a test that
// ends in the window is: a write that reached the device above all.
TEST_F(LineTestWindow, ClosingCancelsWaitsForTheTestAndLogsIt) {
  struct Case {
    std::function<void()> start;
    std::string logged;
  };
  const Case cases[] = {
      // Each request had gone out and been answered when the close came:
      // the log says so, not that the test was cut short.
      {[this] { logic.Read(); }, ",read,03 r0-r3: 12 0 255 7,answered"},
      {[this] { logic.Write({2}, 200); }, ",write,06 r2=200,answered"},
  };
  for (const Case& c : cases) {
    open();
    appender.asked.clear();
    // The gate holds the first request. The other thread opens it after 20 ms, so close must wait
    // for the request held at the gate.
    gate->close_gate();
    c.start();
    ASSERT_TRUE(gate->wait_for_request());
    std::thread release([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate->open_gate();
    });
    logic.close();
    release.join();
    EXPECT_FALSE(logic.test_in_flight());
    // close leaves nothing in flight, closes the master and logs the test once, as answered.
    EXPECT_FALSE(master.is_open);
    ASSERT_EQ(appender.asked.size(), 1u) << c.logged;
    EXPECT_NE(appender.asked[0].line.find(c.logged), std::string::npos) << appender.asked[0].line;
  }
  // The write held at the gate still reached slave 10.
  EXPECT_EQ(master.slaves[10].holding[2], 200);
}

TEST_F(LineTestWindow, APortThatWontOpenIsSaidAndTheWindowStaysUsable) {
  open();
  // A busy port gives one text, shown in both the message and the status. The system's words go
  // into the log line.
  master.open_failure = SerialPortFailure(SerialPortFailure::Kind::Busy, "Device or resource busy");
  logic.Read();
  settle();
  const std::string said = port_failure_text(*master.open_failure, catalogue.Text_Table);
  EXPECT_EQ(messages.last_text(), said);
  EXPECT_EQ(view.status, said);
  EXPECT_FALSE(logic.running());
  EXPECT_NE(appender.asked.back().line.find("Device or resource busy"), std::string::npos);

  // Once the failure is cleared, the next Read opens the port and works.
  master.open_failure.reset();
  logic.Read();
  settle();
  EXPECT_EQ(cell(0, LineColumn::Value), "12");
}

TEST_F(LineTestWindow, NoPortNoTest) {
  open();
  // With no port, neither Read nor Find starts, and the message says no port was chosen.
  logic.set_port("");
  logic.Read();
  logic.Find();
  EXPECT_FALSE(logic.running());
  EXPECT_TRUE(master.requests.empty());
  EXPECT_EQ(messages.last_text(), text(text_id::kLineNoPort));
}

TEST_F(LineTestWindow, ALogThatCantBeWrittenIsSaidOnceAnOpening) {
  open();
  // The log fails on both reads, but one warning is shown for the whole opening. The values are
  // still shown.
  appender.fail = true;
  logic.Read();
  settle();
  logic.Read();
  settle();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].kind, "warning");
  EXPECT_NE(messages.shown[0].text.find("Read-only file system"), std::string::npos);
  EXPECT_EQ(cell(0, LineColumn::Value), "12");
}

} // namespace
} // namespace lw
