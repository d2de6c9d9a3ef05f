/*
 * Drives the Modbus line test window. open loads the line settings and the mnemonics, lists the
 * serial ports and builds one row per register. Read, Write and Find each hand a job to one worker
 * thread through start, which stores the Outcome and then raises done_. The window's timer must
 * call tick: it joins a finished worker on the UI thread, routes the outcome to end_read,
 * end_write or end_find, and during a reading every second starts the next read. cancel_ reaches
 * the worker through cancelled(), and Find's progress crosses threads under progress_mutex_.
 */
#include "window_logic/line_test_window.h"

#include "core/catalogue.h"
#include "core/ports.h"
#include "core/text.h"
#include "core/text_ids.h"
#include "formats/errors.h"
#include "formats/utf8.h"
#include "image/image_layout.h"
#include "line/line_log.h"
#include "line/line_texts.h"
#include "line/register_map.h"
#include "params/dmx_defaults.h"
#include "platform/appender.h"
#include "platform/clock.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace lw {

namespace {
// A reading every second starts its next read this long after the last began.
constexpr std::uint64_t kRefreshMs = 1000;
// A mnemonic is a label; a longer one from a hand-edited file stops here.
constexpr std::size_t kShownMnemonicChars = 64;

std::string filled(const TextTable& texts, int id, std::initializer_list<std::string> values) {
  // The values fill the text's places in the order given.
  const std::vector<std::string> places(values);
  return fill_places(texts.Get(id), places);
}

std::string hex4(std::uint16_t value) {
  std::array<char, 8> text{};
  // "%04X" writes four uppercase hex digits, e.g. 258 becomes 0x0102; those six characters and the
  // terminator fit in the 8 bytes.
  std::snprintf(text.data(), text.size(), "0x%04X", static_cast<unsigned>(value));
  return text.data();
}
} // namespace

LineTestWindowLogic::LineTestWindowLogic(const Catalogue& catalogue, LineTestPorts ports)
    : catalogue_(catalogue), ports_(std::move(ports)) {}

// The worker thread captures this, so it must be stopped and joined before the members go.
LineTestWindowLogic::~LineTestWindowLogic() { close(); }

bool LineTestWindowLogic::open(const OpenConfiguration& conf) {
  // Closing first means a reopen joins any worker and drops the old master before the settings are
  // replaced.
  close();
  const TextTable& texts = catalogue_.Text_Table;
  try {
    configured_ = line_settings(conf.Conf_Dir);
  } catch (const FileError& e) {
    ports_.messages.error(
        filled(texts, text_id::kLineNoSettings, {utf8::printable(conf.Conf_Name), e.what()}));
    // It returns before conf_ is replaced, and the window is left closed.
    return false;
  }
  conf_ = conf;
  // Everything kept per opening starts over: overrides, counts, the one-time write confirmation
  // and the log warning.
  overrides_ = {};
  counts_ = {};
  write_agreed_ = false;
  log_warned_ = false;
  std::string status;
  std::vector<std::string> mnemonics;
  try {
    for (const DMX_Def_Row& row : Load_DMX_Defaults(conf.File_DMX_Default, configured_.channels))
      mnemonics.push_back(row.Mnemonic);
  } catch (const FileError& e) {
    // Unreadable mnemonics don't stop the opening: the rows get empty mnemonic cells, and the
    // status shows why.
    status = filled(texts, text_id::kLineMnemonicsUnread, {e.what()});
  }
  make_rows(mnemonics);
  ports_list_ = ports_.list_ports();
  // The port of the last test is kept for the program's run: a site is
  // mostly tested unit after unit on the same adapter.
  if (port_.empty() && !ports_list_.empty()) port_ = ports_list_.front();
  // A fresh master is made for each opening, since close reset the old one.
  master_ = ports_.make_master();
  if (view_) {
    view_->show_settings();
    view_->show_rows();
    view_->show_running(false);
    view_->show_status(status);
  }
  return true;
}

void LineTestWindowLogic::close() {
  // Set before the join, so a running job sees cancelled() and can end early instead of running
  // its course.
  cancel_ = true;
  if (worker_.joinable()) {
    worker_.join();
    // What was sent is logged as a test ended in the window is; there is no
    // one left to warn when the log can't be written.
    log_warned_ = true;
    // tick never saw this worker finish, so its outcome_ is logged here, under the action_ it was
    // started with.
    log_end(outcome_);
  }
  every_second_run_ = false;
  if (master_) master_->close();
  master_.reset();
}

void LineTestWindowLogic::make_rows(const std::vector<std::string>& mnemonics) {
  auto mnemonic = [&mnemonics](int channel) -> std::string {
    // Channels count from 1; channel 0 wraps to a huge index and, like any channel past the list,
    // gets an empty mnemonic.
    const auto at = static_cast<std::size_t>(channel - 1);
    return at < mnemonics.size() ? utf8::printable_cell(mnemonics[at], kShownMnemonicChars) : std::string();
  };
  rows_.clear();
  const int count = register_count(configured_);
  rows_.reserve(static_cast<std::size_t>(count));
  for (int address = 0; address < count; ++address) {
    const auto [first, last] = channels_of_register(configured_, address);
    Row row{address, first, last, mnemonic(first), std::nullopt};
    // A register shared by two channels shows both mnemonics joined by " / "; when one is empty,
    // only the other is shown, without the separator.
    if (last != first) {
      const std::string second = mnemonic(last);
      if (!row.mnemonic.empty() && !second.empty()) row.mnemonic += " / ";
      row.mnemonic += second;
    }
    rows_.push_back(std::move(row));
  }
}

// The settings in the window's language; the log keeps its own words.
std::string LineTestWindowLogic::shown_settings(const SerialLine& line, int slave) const {
  return filled(catalogue_.Text_Table, text_id::kLineSettingsShown,
                {framing_text(line), std::to_string(slave)});
}

std::string LineTestWindowLogic::configured_text() const {
  const TextTable& texts = catalogue_.Text_Table;
  const int source = configured_.source == LineSettings::Source::LastSent ? text_id::kLineSourceSent
                                                                          : text_id::kLineSourceCompiled;
  // The configured line is named with its interface, its settings in the window's language, and
  // where the settings came from: the image last sent or the compiled one.
  return filled(texts, text_id::kLineConfigured,
                {configured_.rs485 ? "RS-485" : "RS-232", shown_settings(configured_.line, configured_.slave),
                 texts.Get(source)});
}

std::string LineTestWindowLogic::layout_text() const {
  // Empty when each channel has its own register; otherwise the catalogue's note that registers
  // are shared.
  return configured_.one_per_register ? std::string() : catalogue_.text(text_id::kLineShared);
}

std::span<const std::uint32_t> LineTestWindowLogic::baud_rates() { return image::kBaudRates; }

std::string LineTestWindowLogic::parity_text(Parity parity) const {
  switch (parity) {
  case Parity::None: return catalogue_.text(text_id::kLineParityNone);
  case Parity::Odd: return catalogue_.text(text_id::kLineParityOdd);
  case Parity::Even: return catalogue_.text(text_id::kLineParityEven);
  }
  return {};
}

void LineTestWindowLogic::set_baud(std::uint32_t baud) { overrides_.baud = baud; }
void LineTestWindowLogic::set_parity(Parity parity) { overrides_.parity = parity; }
void LineTestWindowLogic::set_stop_bits(int stop_bits) { overrides_.stop_bits = stop_bits; }
void LineTestWindowLogic::set_slave(int slave) { overrides_.slave = slave; }

void LineTestWindowLogic::Reset() {
  overrides_ = {};
  if (view_) view_->show_settings();
}

std::string LineTestWindowLogic::heading(LineColumn column) const {
  switch (column) {
  case LineColumn::Channel: return without_access_key(catalogue_.text(text_id::kDmxChannelColumn));
  case LineColumn::Mnemonic: return catalogue_.text(text_id::kDmxMnemonicColumn);
  case LineColumn::Register: return catalogue_.text(text_id::kSheetRegister);
  case LineColumn::Value: return catalogue_.text(text_id::kLineValueColumn);
  }
  return {};
}

std::string LineTestWindowLogic::cell(int row, LineColumn column) const {
  const Row& r = rows_[static_cast<std::size_t>(row)];
  switch (column) {
  case LineColumn::Channel:
    // A shared register shows its channels as a range from the first to the last.
    return r.first_channel == r.last_channel
               ? std::to_string(r.first_channel)
               : std::to_string(r.first_channel) + "\xE2\x80\x93" + std::to_string(r.last_channel);
  case LineColumn::Mnemonic: return r.mnemonic;
  case LineColumn::Register: return std::to_string(r.address);
  case LineColumn::Value:
    if (!r.value) return {};
    // A shared register holds two channels' levels, one in each byte.
    return configured_.one_per_register ? std::to_string(*r.value) : hex4(*r.value);
  }
  return {};
}

int LineTestWindowLogic::highest_value() const { return max_register_value(configured_); }

std::string LineTestWindowLogic::write_refusal() const {
  // The message appears only when a configuration is open and its settings can't be written;
  // otherwise the string is empty.
  return can_write() || !conf_.configuration_open() ? std::string()
                                                    : catalogue_.text(text_id::kLineInputConverter);
}

std::string LineTestWindowLogic::counts_text() const {
  return filled(catalogue_.Text_Table, text_id::kLineCounts,
                {std::to_string(counts_.answers), std::to_string(counts_.timeouts),
                 std::to_string(counts_.exceptions), std::to_string(counts_.bad_replies)});
}

bool LineTestWindowLogic::can_write() const { return lw::can_write(configured_); }

bool LineTestWindowLogic::ready_to_send() {
  // A running test or a missing master refuses without a message; only a missing port is reported.
  if (running() || !master_) return false;
  if (port_.empty()) {
    ports_.messages.error(catalogue_.text(text_id::kLineNoPort));
    return false;
  }
  return true;
}

std::function<bool()> LineTestWindowLogic::cancelled() {
  // The worker calls this from its own thread, so it reads the atomic cancel_ and nothing else of
  // the window.
  return [this] { return cancel_.load(); };
}

// Callers check that no worker is running first: assigning a new thread to a joinable worker_
// would call std::terminate.
void LineTestWindowLogic::start(Action action, std::string detail, std::function<Outcome()> job) {
  action_ = action;
  detail_ = std::move(detail);
  // Both flags are cleared before the thread starts, so tick can't mistake the last run's done_
  // for this one.
  done_ = false;
  cancel_ = false;
  {
    std::lock_guard lock(progress_mutex_);
    progress_.reset();
  }
  // Exceptions are caught inside the thread, since one escaping it would end the program; a
  // SerialPortFailure is kept whole and any other exception by its text.
  worker_ = std::thread([this, job = std::move(job)] {
    Outcome outcome;
    try {
      outcome = job();
    } catch (const SerialPortFailure& e) {
      outcome.port_failure = e;
    } catch (const std::exception& e) {
      outcome.failure = e.what();
    }
    // outcome_ is written before the release store, so tick's acquire load of done_ sees it
    // complete.
    outcome_ = std::move(outcome);
    done_.store(true, std::memory_order_release);
  });
}

void LineTestWindowLogic::Read() {
  if (!ready_to_send()) return;
  // The checkbox is read once per Read; a later change takes effect only at the next Read, while
  // Cancel ends the run.
  every_second_run_ = every_second;
  // Cleared so the first read of this run is always logged.
  last_logged_result_.reset();
  if (view_) {
    view_->show_running(true);
    view_->show_status(catalogue_.text(text_id::kLineReading));
  }
  start_read();
}

void LineTestWindowLogic::start_read() {
  // Taken when the read starts, so the one-second pace counts from each start, however long the
  // read takes.
  last_read_ms_ = ports_.clock.tick_ms();
  const ModbusFunction function =
      input_registers ? ModbusFunction::ReadInputRegisters : ModbusFunction::ReadHoldingRegisters;
  // Kept for the log's detail, which names the function this read used.
  read_function_ = function;
  start_session(Action::Read, {}, [function](LineSession& session) { return session.read_all(function); });
}

void LineTestWindowLogic::start_session(Action action, std::string detail,
                                        std::function<ModbusReply(LineSession&)> request) {
  start(action, std::move(detail),
        [this, master = master_.get(), settings = settings(), port = port_, request = std::move(request)] {
          LineSession session(*master, settings, cancelled());
          session.open(port);
          Outcome outcome;
          outcome.reply = request(session);
          outcome.counts = session.counts();
          outcome.cut_short = session.cut_short();
          return outcome;
        });
}

void LineTestWindowLogic::Write(const std::vector<int>& rows, std::uint16_t value) {
  // A running test or settings that can't be written end this silently; only an empty selection
  // and a missing port are reported.
  if (running() || !can_write()) return;
  if (rows.empty()) {
    ports_.messages.error(catalogue_.text(text_id::kLineSelectFirst));
    return;
  }
  if (!ready_to_send()) return;
  // The user confirms only the first write of each opening; declining sends nothing and asks again
  // next time.
  if (!write_agreed_) {
    if (!ports_.messages.confirm(filled(catalogue_.Text_Table, text_id::kLineConfirmWrite, {port_}))) return;
    write_agreed_ = true;
  }
  std::vector<std::pair<int, std::uint16_t>> values;
  for (int row : rows)
    values.emplace_back(register_of_row(row), value);
  // Sorted by register, then by value, so the detail and the requests go in address order.
  std::ranges::sort(values);
  if (view_) {
    view_->show_running(true);
    view_->show_status(catalogue_.text(text_id::kLineWriting));
  }
  start_session(Action::Write, write_detail(values),
                [values](LineSession& session) { return session.write(values); });
}

void LineTestWindowLogic::Find() {
  if (!ready_to_send()) return;
  // Unlike Write, Find asks for confirmation each time.
  if (!ports_.messages.confirm(filled(catalogue_.Text_Table, text_id::kLineConfirmFind, {port_}))) return;
  if (view_) view_->show_running(true);
  start(Action::Find, {}, [this, master = master_.get(), settings = settings(), port = port_] {
    Outcome outcome;
    outcome.found = find_device(
        *master, settings, port,
        [this](const FindProgress& progress) {
          std::lock_guard lock(progress_mutex_);
          progress_ = progress;
        },
        cancelled());
    return outcome;
  });
}

void LineTestWindowLogic::Cancel() {
  cancel_ = true;
  // Between the reads of a reading every second no worker is running, and nothing else would end
  // it, so the status is set here; a running worker's end_read sees cancel_ instead.
  if (every_second_run_ && !worker_.joinable()) stop_running(catalogue_.text(text_id::kLineCancelled));
  every_second_run_ = false;
}

void LineTestWindowLogic::tick() {
  if (worker_.joinable()) {
    // The acquire pairs with the worker's release store of done_.
    if (!done_.load(std::memory_order_acquire)) {
      show_progress();
      return;
    }
    // done_ is raised as the thread's last step, so this join waits at most for the thread to
    // return.
    worker_.join();
    switch (action_) {
    case Action::Read: end_read(outcome_); break;
    case Action::Write: end_write(outcome_); break;
    case Action::Find: end_find(outcome_); break;
    }
  }
  // The next read starts once kRefreshMs has passed since the last one began, e.g. a read started
  // at 5000 ms runs again at the first tick from 6000 ms.
  if (every_second_run_ && !worker_.joinable() && ports_.clock.tick_ms() - last_read_ms_ >= kRefreshMs)
    start_read();
}

void LineTestWindowLogic::show_progress() {
  std::optional<FindProgress> progress;
  {
    std::lock_guard lock(progress_mutex_);
    progress = progress_;
  }
  // Only Find reports progress; Read and Write keep their status until they end.
  if (action_ != Action::Find || !progress || !view_) return;
  view_->show_status(filled(catalogue_.Text_Table, text_id::kLineTrying,
                            {shown_settings(progress->line, progress->slave), std::to_string(progress->tried),
                             std::to_string(progress->total)}));
}

void LineTestWindowLogic::add_counts(const LineCounts& counts) {
  counts_.answers += counts.answers;
  counts_.timeouts += counts.timeouts;
  counts_.exceptions += counts.exceptions;
  counts_.bad_replies += counts.bad_replies;
}

std::string LineTestWindowLogic::result_text(const Outcome& outcome) const {
  // The order matters: a port failure, then any other exception, then Find's result, then a read
  // or write cut short, and only then the Modbus reply.
  if (outcome.port_failure) return result_word(*outcome.port_failure);
  if (!outcome.failure.empty()) return utf8::printable(outcome.failure);
  if (action_ == Action::Find) return find_result_word(outcome.found, cancel_);
  // A read or write cut short gets the same word as a cancelled Find that found nothing.
  if (outcome.cut_short) return find_result_word({}, true);
  return result_word(outcome.reply);
}

// What the user reads of a test that went wrong; empty when it went well.
std::string LineTestWindowLogic::failure_text(const Outcome& outcome) const {
  const TextTable& texts = catalogue_.Text_Table;
  if (outcome.port_failure) return port_failure_text(*outcome.port_failure, texts);
  if (!outcome.failure.empty()) return utf8::printable(outcome.failure);
  // A cancelled Find that still found a device is no failure.
  if (outcome.cut_short || (action_ == Action::Find && cancel_ && outcome.found.empty()))
    return texts.Get(text_id::kLineCancelled);
  // For Read and Write any reply other than Answered is a failure; Find's reply is never examined.
  if (action_ != Action::Find && outcome.reply.kind != ModbusReply::Kind::Answered)
    return reply_text(outcome.reply, texts);
  return {};
}

void LineTestWindowLogic::end_read(const Outcome& outcome) {
  add_counts(outcome.counts);
  const std::vector<std::uint16_t>& values = outcome.reply.registers;
  // Only as many rows as both lists hold are filled; rows the reply didn't reach keep their last
  // values.
  for (std::size_t i = 0; i < values.size() && i < rows_.size(); ++i)
    rows_[i].value = values[i];
  if (view_) view_->show_values();
  log_end(outcome);
  std::string status = failure_text(outcome);
  if (status.empty())
    status = filled(catalogue_.Text_Table, text_id::kLineReadDone, {std::to_string(values.size())});
  // A port failure, an exception, a cancel or a single read ends the run; a timeout or Modbus
  // exception during a reading every second only updates the status and keeps reading.
  const bool over = outcome.port_failure || !outcome.failure.empty() || cancel_ || !every_second_run_;
  if (over) {
    every_second_run_ = false;
    stop_running(status);
    // A port failure is also shown as a message, because the run ended on it.
    if (outcome.port_failure) ports_.messages.error(status);
  } else if (view_) {
    view_->show_status(status);
  }
}

void LineTestWindowLogic::end_write(const Outcome& outcome) {
  add_counts(outcome.counts);
  if (view_) view_->show_values();
  log_end(outcome);
  std::string status = failure_text(outcome);
  // detail_ holds write_detail of the sorted register values, set when Write started.
  if (status.empty()) status = filled(catalogue_.Text_Table, text_id::kLineWritten, {detail_});
  stop_running(status);
  if (outcome.port_failure) ports_.messages.error(status);
}

void LineTestWindowLogic::end_find(const Outcome& outcome) {
  const TextTable& texts = catalogue_.Text_Table;
  log_end(outcome);
  if (!outcome.found.empty()) {
    // Only the first device found is offered.
    const FoundDevice& found = outcome.found.front();
    const std::string where = shown_settings(found.line, found.slave);
    const std::string answered = filled(texts, text_id::kLineFound, {where});
    stop_running(answered);
    if (ports_.messages.confirm(answered + " " + texts.Get(text_id::kLineUseFound))) {
      // Accepting replaces every override with the found device's baud, parity, stop bits and
      // slave.
      overrides_ = {found.line.baud, found.line.parity, found.line.stop_bits, found.slave};
      if (view_) view_->show_settings();
    }
    return;
  }
  std::string status = failure_text(outcome);
  if (status.empty()) status = texts.Get(text_id::kLineNothingFound);
  stop_running(status);
  if (outcome.port_failure) ports_.messages.error(status);
}

void LineTestWindowLogic::stop_running(const std::string& status) {
  if (!view_) return;
  view_->show_running(false);
  view_->show_status(status);
}

void LineTestWindowLogic::log_end(const Outcome& outcome) {
  const std::string result = result_text(outcome);
  switch (action_) {
  case Action::Read:
    // A reading every second logs its first read and each change of outcome.
    if (!every_second_run_ || result != last_logged_result_)
      log(kReadAction, read_detail(read_function_, outcome.reply), result);
    // Updated after every read, logged or not, so only a change from the last outcome logs again.
    last_logged_result_ = result;
    break;
  case Action::Write: log(kWriteAction, detail_, result); break;
  case Action::Find: log(kFindAction, find_detail(outcome.found), result); break;
  }
}

void LineTestWindowLogic::log(const std::string& action, const std::string& detail,
                              const std::string& result) {
  // The settings are taken when the line is logged, with the window's overrides as they stand
  // then.
  const LineSettings used = settings();
  const LineLogEntry entry{
      iso_8601(ports_.wall.local_now()), port_, settings_text(used.line, used.slave), action, detail, result};
  try {
    append_line_log(ports_.log, conf_.Conf_Dir, entry);
  } catch (const FileError& e) {
    // Once an opening: a reading every second would say it every second.
    if (log_warned_) return;
    // open clears this flag, so each opening warns at most once.
    log_warned_ = true;
    ports_.messages.warning(filled(catalogue_.Text_Table, text_id::kLineLogNotWritten, {e.what()}));
  }
}

} // namespace lw
