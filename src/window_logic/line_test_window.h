#pragma once
#include "core/open_configuration.h"
#include "line/line_session.h"
#include "line/line_settings.h"
#include "platform/modbus_rtu.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace lw {

struct Catalogue;
class Clock;
class LineAppender;
class UserMessages;
class WallClock;

enum class LineColumn { Channel, Mnemonic, Register, Value };
inline constexpr int kLineColumnCount = static_cast<int>(LineColumn::Value) + 1;

// What the line test window's logic asks of its view.
class LineTestView {
public:
  virtual ~LineTestView() = default;
  // The configuration, its settings or this test's own changed.
  virtual void show_settings() = 0;
  // The rows of the table were made anew (another configuration).
  virtual void show_rows() = 0;
  // Values came in: the value column and the counts.
  virtual void show_values() = 0;
  // A test runs: Cancel alone of the buttons is usable.
  virtual void show_running(bool running) = 0;
  // The line under the table.
  virtual void show_status(const std::string& text) = 0;
};

struct LineTestPorts {
  UserMessages& messages;
  // Paces the reading every second.
  Clock& clock;
  // Stamps the lines of the log.
  WallClock& wall;
  LineAppender& log;
  // The window's master, made at each opening.
  std::function<std::unique_ptr<ModbusMaster>()> make_master;
  std::function<std::vector<std::string>()> list_ports;
};

// The test of a configuration's Modbus line: its registers read, one or more
// written, a silent device looked for. Each test runs on a worker thread so
// a silent line never holds the window; tick() hands its end back.
class LineTestWindowLogic {
public:
  LineTestWindowLogic(const Catalogue& catalogue, LineTestPorts ports);
  ~LineTestWindowLogic();
  LineTestWindowLogic(const LineTestWindowLogic&) = delete;
  LineTestWindowLogic& operator=(const LineTestWindowLogic&) = delete;

  void set_view(LineTestView* view) { view_ = view; }

  // Takes the configuration's settings as its image has them; a failure is
  // shown and the window stays closed (false).
  bool open(const OpenConfiguration& conf);
  const OpenConfiguration& configuration() const { return conf_; }
  // Cancels a running test and waits for it; the port is closed.
  void close();

  // The ports the system lists, and the one a test goes to (typed or chosen).
  const std::vector<std::string>& ports() const { return ports_list_; }
  const std::string& port() const { return port_; }
  void set_port(const std::string& port) { port_ = port; }

  // The configuration's settings, and those this test uses.
  const LineSettings& configured() const { return configured_; }
  LineSettings settings() const { return with_overrides(configured_, overrides_); }
  // "RS-485, 9600 8N1, slave 10: as last sent".
  std::string configured_text() const;
  std::string shown_settings(const SerialLine& line, int slave) const;
  // Empty with one channel to a register.
  std::string layout_text() const;
  static std::span<const std::uint32_t> baud_rates();
  std::string parity_text(Parity parity) const;
  void set_baud(std::uint32_t baud);
  void set_parity(Parity parity);
  void set_stop_bits(int stop_bits);
  void set_slave(int slave);
  void Reset();

  // One row a register: a channel, or the two sharing it.
  int row_count() const { return static_cast<int>(rows_.size()); }
  std::string heading(LineColumn column) const;
  std::string cell(int row, LineColumn column) const;
  // The register a row shows.
  int register_of_row(int row) const { return rows_[static_cast<std::size_t>(row)].address; }
  // The highest value a register takes from the window.
  int highest_value() const;

  bool input_registers = false; // function 04 instead of 03
  bool every_second = false;
  void Read();
  // The value into the registers of the rows, after the test's first write
  // has been agreed to.
  void Write(const std::vector<int>& rows, std::uint16_t value);
  bool can_write() const;
  // Why Write is not offered to the configuration; empty when it is, or
  // before one is opened.
  std::string write_refusal() const;
  // Asks, then tries every address and every line the converter offers.
  void Find();
  // A running test stops at its next look.
  void Cancel();
  bool running() const { return worker_.joinable() || every_second_run_; }
  // A request is on its way or a worker's end waits for tick().
  bool test_in_flight() const { return worker_.joinable(); }

  // Takes the end of a finished test, shows the progress of a running one
  // and starts the next read of a reading every second.
  void tick();
  // "Answers: 4, time-outs: 1, ...".
  std::string counts_text() const;
  const LineCounts& counts() const { return counts_; }

private:
  enum class Action { Read, Write, Find };
  struct Row {
    int address = 0;
    int first_channel = 0;
    int last_channel = 0;
    std::string mnemonic;
    std::optional<std::uint16_t> value;
  };
  struct Outcome {
    std::optional<SerialPortFailure> port_failure;
    std::string failure; // anything else that ended the test
    ModbusReply reply;
    LineCounts counts;
    std::vector<FoundDevice> found;
    bool cut_short = false; // a cancel stopped it before its last request
  };

  void make_rows(const std::vector<std::string>& mnemonics);
  bool ready_to_send();
  void start(Action action, std::string detail, std::function<Outcome()> job);
  // A test of one session: the port opened at this test's settings, then
  // the request.
  void start_session(Action action, std::string detail, std::function<ModbusReply(LineSession&)> request);
  void start_read();
  void show_progress();
  void end_read(const Outcome& outcome);
  void end_write(const Outcome& outcome);
  void end_find(const Outcome& outcome);
  void stop_running(const std::string& status);
  void add_counts(const LineCounts& counts);
  // The line of line-log.csv for the test just ended, whichever it was.
  void log_end(const Outcome& outcome);
  // The line of line-log.csv for the test just ended.
  void log(const std::string& action, const std::string& detail, const std::string& result);
  std::string result_text(const Outcome& outcome) const;
  std::string failure_text(const Outcome& outcome) const;
  std::function<bool()> cancelled();

  const Catalogue& catalogue_;
  LineTestPorts ports_;
  LineTestView* view_ = nullptr;
  OpenConfiguration conf_;
  LineSettings configured_;
  LineOverrides overrides_;
  std::vector<Row> rows_;
  std::vector<std::string> ports_list_;
  std::string port_;
  std::unique_ptr<ModbusMaster> master_;
  LineCounts counts_;
  bool write_agreed_ = false;
  bool log_warned_ = false;

  // The test running: its worker, its end, and what it is.
  std::thread worker_;
  Action action_ = Action::Read;
  std::string detail_; // what the test sends, for its log line
  ModbusFunction read_function_ = ModbusFunction::ReadHoldingRegisters;
  std::atomic<bool> done_{false};
  std::atomic<bool> cancel_{false};
  Outcome outcome_;
  std::mutex progress_mutex_;
  std::optional<FindProgress> progress_;
  // A reading every second: its last start, and the result last logged, so
  // a line that keeps answering does not fill the log.
  bool every_second_run_ = false;
  std::uint64_t last_read_ms_ = 0;
  std::optional<std::string> last_logged_result_;
};

} // namespace lw
