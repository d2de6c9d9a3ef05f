#pragma once
#include "core/ports.h"
#include "formats/errors.h"
#include "platform/appender.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/icmp_echo.h"
#include "platform/modbus_rtu.h"
#include "platform/pdf.h"
#include "platform/process.h"
#include "platform/url_opener.h"
#include "window_logic/commissioning_sheet_logic.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lw::test {

// Records every message the logic would show.
class FakeMessages : public UserMessages {
public:
  struct Shown {
    std::string kind;
    std::string text;
  };
  void error(const std::string& text) override { shown.push_back({"error", text}); }
  void warning(const std::string& text) override { shown.push_back({"warning", text}); }
  bool confirm(const std::string& text) override {
    shown.push_back({"confirm", text});
    return answer_yes;
  }
  std::string last_text() const { return shown.empty() ? std::string() : shown.back().text; }
  std::vector<Shown> shown;
  bool answer_yes = true;
};

// Answers every file dialog with `answer` and records the questions.
class FakeFilePicker : public FilePicker {
public:
  std::string open_file(const Question& question) override { return ask(question); }
  std::string save_file(const Question& question) override { return ask(question); }
  std::string answer;
  std::vector<Question> asked;

private:
  std::string ask(const Question& question) {
    asked.push_back(question);
    return answer;
  }
};

class FakeTimer : public UpdateTimer {
public:
  void start() override {
    running = true;
    ++starts;
  }
  void stop() override { running = false; }
  bool active() const override { return running; }
  void set_interval_ms(int ms) override { interval_ms = ms; }
  bool running = false;
  int starts = 0;
  int interval_ms = 60000;
};

class FakeUrlOpener : public UrlOpener {
public:
  bool open(const std::string& url) override {
    opened.push_back(url);
    return succeed;
  }
  std::vector<std::string> opened;
  bool succeed = true;
};

// HTTP replies from a script; records the addresses asked for.
class FakeHttp : public HttpClient {
public:
  std::optional<std::string> get(const std::string& url) override {
    urls.push_back(url);
    return reply;
  }
  std::optional<std::string> reply; // nullopt: the request failed
  std::vector<std::string> urls;
};

// Time that moves only when the code sleeps, or by hand.
class FakeClock : public Clock {
public:
  std::uint64_t tick_ms() override { return now; }
  void sleep_ms(int ms) override {
    now += static_cast<std::uint64_t>(ms);
    slept_ms += ms;
  }
  std::uint64_t now = 1000000;
  int slept_ms = 0;
};

// A calendar time that stays where it is set.
class FakeWallClock : public WallClock {
public:
  LocalTime local_now() override { return now; }
  LocalTime now{2026, 3, 1, 14, 5, 9, 42, 60};
};

// Keeps the documents it is asked to lay out and answers with their title,
// or fails as a renderer that can't lay a page out would.
class FakePdfRenderer : public PdfRenderer {
public:
  std::string render(const doc::Document& document) override {
    rendered.push_back(document);
    if (failure) throw FileError(*failure);
    return "%PDF " + document.title;
  }
  std::vector<doc::Document> rendered;
  std::optional<std::string> failure;
};

// Answers the sheet's hand-over question as set, nullopt for Cancel, and
// keeps every question.
class FakeHandoverAsker : public HandoverAsker {
public:
  std::optional<Handover> ask(const HandoverQuestion& question) override {
    asked.push_back(question);
    return answer;
  }
  std::optional<Handover> answer;
  std::vector<HandoverQuestion> asked;
};

// Appends to the real file, or fails as a full or read-only disk would;
// records every line asked for either way.
class FakeAppender : public LineAppender {
public:
  void append_line(const std::string& path, std::string_view header, std::string_view line) override {
    asked.push_back({path, std::string(line)});
    if (fail) throw FileError("Cannot write " + path + ": Read-only file system");
    file.append_line(path, header, line);
  }
  struct Asked {
    std::string path;
    std::string line;
  };
  std::vector<Asked> asked;
  bool fail = false;

private:
  FileAppender file;
};

// Echo replies from a script: each entry is the reply's data size, nullopt
// for a time-out (which costs the request's time-out on the clock), or a
// failure to throw. The wait asks keep_waiting every 10 ms of the clock, as
// the real client does, and ends without a reply when it says no.
class ScriptedEcho : public EchoClient {
public:
  struct Step {
    std::optional<std::size_t> reply;
    std::optional<EchoFailure> failure = std::nullopt;
  };
  explicit ScriptedEcho(FakeClock& clock) : clock_(clock) {}
  std::optional<std::size_t> echo(const std::array<std::uint8_t, 4>& address, int timeout_ms,
                                  const std::function<bool()>& keep_waiting) override {
    addresses.push_back(address);
    Step step = script.empty() ? fallback : script.front();
    if (!script.empty()) script.pop_front();
    if (step.failure) throw *step.failure;
    const std::uint64_t wait = step.reply ? round_trip_ms : static_cast<std::uint64_t>(timeout_ms);
    for (std::uint64_t waited = 0; waited < wait;) {
      if (keep_waiting && !keep_waiting()) return std::nullopt;
      std::uint64_t slice = std::min<std::uint64_t>(kSliceMs, wait - waited);
      clock_.now += slice;
      waited += slice;
    }
    return step.reply;
  }
  std::deque<Step> script;
  Step fallback{std::nullopt};
  std::uint64_t round_trip_ms = 1;
  std::vector<std::array<std::uint8_t, 4>> addresses;

private:
  static constexpr std::uint64_t kSliceMs = 10;
  FakeClock& clock_;
};

// A launcher whose processes end after a given time on the fake clock.
class FakeLauncher : public ProcessLauncher {
public:
  explicit FakeLauncher(FakeClock& clock) : clock_(clock) {}
  std::unique_ptr<RunningProcess> launch(const std::string& program) override {
    launched.push_back(program);
    if (fail) throw FileError("Cannot start " + program + ": No such file or directory");
    struct Process : RunningProcess {
      FakeClock& clock;
      std::uint64_t end;
      int code;
      Process(FakeClock& c, std::uint64_t e, int x) : clock(c), end(e), code(x) {}
      std::optional<int> ended() override {
        if (clock.now >= end) return code;
        return std::nullopt;
      }
    };
    return std::make_unique<Process>(clock_, clock_.now + runs_ms, exit_code);
  }
  std::vector<std::string> launched;
  std::uint64_t runs_ms = 0;
  int exit_code = 0;
  bool fail = false;

private:
  FakeClock& clock_;
};

// A Modbus line with slaves on it: a holding and an input register table
// for each answering address, nothing at any other address. Failures come
// from a script (the next requests in order) or stick to a slave; requests
// and opened lines are recorded. With a clock, a time-out costs its time.
class FakeModbusMaster : public ModbusMaster {
public:
  struct Request {
    int slave = 0;
    ModbusFunction function{};
    int first = 0;
    int count = 0;                     // registers read or written
    std::vector<std::uint16_t> values; // those written
    int timeout_ms = 0;
  };
  struct Slave {
    std::map<int, std::uint16_t> holding;
    std::map<int, std::uint16_t> input;
    // Registers from here on answer "illegal data address" (code 2).
    int register_end = 65536;
  };

  void open(const SerialLine& line) override {
    opened_lines.push_back(line);
    if (open_failure) throw *open_failure;
    is_open = true;
    current = line;
  }
  void close() override {
    if (is_open) ++closes;
    is_open = false;
  }
  ModbusReply read(int slave, ModbusFunction function, int first, int count, int timeout_ms) override {
    requests.push_back({slave, function, first, count, {}, timeout_ms});
    ModbusReply reply = outcome(slave, first, count, timeout_ms);
    if (reply.kind != ModbusReply::Kind::Answered) return reply;
    auto& table =
        function == ModbusFunction::ReadInputRegisters ? slaves[slave].input : slaves[slave].holding;
    for (int address = first; address < first + count; ++address) {
      auto found = table.find(address);
      reply.registers.push_back(found == table.end() ? 0 : found->second);
    }
    return reply;
  }
  ModbusReply write_one(int slave, int address, std::uint16_t value, int timeout_ms) override {
    requests.push_back({slave, ModbusFunction::WriteSingleRegister, address, 1, {value}, timeout_ms});
    ModbusReply reply = outcome(slave, address, 1, timeout_ms);
    if (reply.kind == ModbusReply::Kind::Answered) slaves[slave].holding[address] = value;
    return reply;
  }
  ModbusReply write_many(int slave, int first, std::span<const std::uint16_t> values,
                         int timeout_ms) override {
    const int count = static_cast<int>(values.size());
    requests.push_back({slave, ModbusFunction::WriteMultipleRegisters, first, count,
                        std::vector<std::uint16_t>(values.begin(), values.end()), timeout_ms});
    ModbusReply reply = outcome(slave, first, count, timeout_ms);
    if (reply.kind != ModbusReply::Kind::Answered) return reply;
    for (int i = 0; i < count; ++i)
      slaves[slave].holding[first + i] = values[static_cast<std::size_t>(i)];
    return reply;
  }

  // The next `times` requests end so, whoever they go to.
  void fail_next(ModbusReply::Kind kind, int times = 1, int modbus_exception = 0) {
    for (int i = 0; i < times; ++i)
      script.push_back(failure(kind, modbus_exception));
  }
  // Every request to `slave` ends so.
  void fail_slave(int slave, ModbusReply::Kind kind, int modbus_exception = 0) {
    slave_failures[slave] = failure(kind, modbus_exception);
  }

  // The answering slaves; a request to any other address times out.
  std::map<int, Slave> slaves;
  // When set, the slaves answer only on a line opened with these settings
  // (its port not compared), as a device does at its own baud and parity.
  std::optional<SerialLine> answers_on;
  std::deque<ModbusReply> script;
  std::map<int, ModbusReply> slave_failures;
  std::optional<SerialPortFailure> open_failure;
  FakeClock* clock = nullptr;

  std::vector<Request> requests;
  std::vector<SerialLine> opened_lines;
  std::optional<SerialLine> current;
  bool is_open = false;
  int closes = 0;

private:
  static ModbusReply failure(ModbusReply::Kind kind, int modbus_exception) {
    ModbusReply reply;
    reply.kind = kind;
    reply.modbus_exception = kind == ModbusReply::Kind::Exception ? modbus_exception : 0;
    switch (kind) {
    case ModbusReply::Kind::Timeout: reply.system_text = "Connection timed out"; break;
    case ModbusReply::Kind::Exception:
      reply.system_text = "Modbus exception " + std::to_string(modbus_exception);
      break;
    case ModbusReply::Kind::BadCrc: reply.system_text = "Invalid CRC"; break;
    case ModbusReply::Kind::Garbled: reply.system_text = "Invalid data"; break;
    case ModbusReply::Kind::Answered: break;
    }
    return reply;
  }
  bool on_answering_line() const {
    if (!answers_on) return true;
    return current->baud == answers_on->baud && current->parity == answers_on->parity &&
           current->stop_bits == answers_on->stop_bits;
  }
  ModbusReply outcome(int slave, int first, int count, int timeout_ms) {
    ModbusReply reply;
    if (!is_open) {
      reply = failure(ModbusReply::Kind::Timeout, 0);
      reply.system_text = "Bad file descriptor";
    } else if (!script.empty()) {
      reply = script.front();
      script.pop_front();
    } else if (auto stuck = slave_failures.find(slave); stuck != slave_failures.end()) {
      reply = stuck->second;
    } else if (!slaves.contains(slave) || !on_answering_line()) {
      reply = failure(ModbusReply::Kind::Timeout, 0);
    } else if (first + count > slaves[slave].register_end) {
      reply = failure(ModbusReply::Kind::Exception, 2);
    } else {
      reply.kind = ModbusReply::Kind::Answered;
    }
    if (reply.kind == ModbusReply::Kind::Timeout && clock) clock->sleep_ms(timeout_ms);
    return reply;
  }
};

// A master in front of another that holds each request at a gate until the
// test lets it through, so a test can act while a request is on the wire.
// The gate stands open until close_gate().
class GatedMaster : public ModbusMaster {
public:
  explicit GatedMaster(ModbusMaster& inner) : inner_(inner) {}
  void open(const SerialLine& line) override { inner_.open(line); }
  void close() override { inner_.close(); }
  ModbusReply read(int slave, ModbusFunction function, int first, int count, int timeout_ms) override {
    pass();
    return inner_.read(slave, function, first, count, timeout_ms);
  }
  ModbusReply write_one(int slave, int address, std::uint16_t value, int timeout_ms) override {
    pass();
    return inner_.write_one(slave, address, value, timeout_ms);
  }
  ModbusReply write_many(int slave, int first, std::span<const std::uint16_t> values,
                         int timeout_ms) override {
    pass();
    return inner_.write_many(slave, first, values, timeout_ms);
  }

  // From now on each request waits for a permit; `permits` are given at once.
  void close_gate(int permits = 0) {
    std::lock_guard lock(mutex_);
    open_ = false;
    permits_ = permits;
  }
  void open_gate() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  // Whether a request came to wait at the closed gate; false after a
  // minute without one (the test then fails instead of hanging).
  bool wait_for_request() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::minutes(1), [this] { return waiting_ > 0; });
  }
  int passed() {
    std::lock_guard lock(mutex_);
    return passed_;
  }

private:
  void pass() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_ || permits_ > 0; });
    if (!open_) --permits_;
    --waiting_;
    ++passed_;
  }

  ModbusMaster& inner_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  int permits_ = 0;
  int waiting_ = 0;
  int passed_ = 0;
};

} // namespace lw::test
