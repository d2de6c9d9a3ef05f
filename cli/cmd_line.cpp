/*
 * Runs the line test of a configuration: reading every register, writing given values, or
 * searching for the device. cmd_line refuses wrong words before anything is read, loads the stored
 * settings with the options' overrides, uses the Io's master or makes its own, and runs the test
 * into a LineRun. Every run, a port failure included, is appended to the line log and then printed
 * either as text or as one JSON object; the exit status is the run's.
 */
#include "cli.h"
#include "exit_status.h"
#include "formats/errors.h"
#include "formats/json.h"
#include "formats/utf8.h"
#include "line/line_log.h"
#include "line/line_session.h"
#include "line/line_texts.h"
#include "line/register_map.h"
#include "line_values.h"
#include "platform/appender.h"
#include "platform/clock.h"
#include "platform/modbus_rtu.h"
#include "update/change_preview.h"

#include <memory>
#include <ostream>

namespace lw::cli {

namespace {
// json_line indexes this by the Parity value cast to int, so its order must follow that enum's.
constexpr const char* kParityWords[] = {"none", "odd", "even"};
// A mnemonic in the text table is cut to this many characters.
constexpr std::size_t kShownMnemonicChars = 32;

// How one run of the test ended, for its output, its record and its status.
struct LineRun {
  // kReadAction, kWriteAction or kFindAction; a port failure sets it again.
  std::string action;
  // The text that goes into the log record.
  std::string detail;
  // The word from result_word or find_result_word.
  std::string result;
  std::string message; // in plain words, empty when it answered
  // Left at kExitOk unless nothing answered or the port failed.
  int status = kExitOk;
  // Looked at only for read and write.
  ModbusReply reply;
  // Only the first device found is printed.
  std::vector<FoundDevice> found;
  // The register and value pairs of a write, echoed in the JSON.
  std::vector<std::pair<int, std::uint16_t>> written;
};

std::string source_text(LineSettings::Source source) {
  return source == LineSettings::Source::LastSent ? "the image last sent (bin/last-sent.bin)"
                                                  : "the image compiled now (nothing sent yet)";
}

// The port is left out: run_json writes it on its own.
std::string json_line(const SerialLine& line, int slave) {
  return "{\"baud\":" + std::to_string(line.baud) + ",\"parity\":\"" +
         kParityWords[static_cast<int>(line.parity)] + "\",\"stop_bits\":" + std::to_string(line.stop_bits) +
         ",\"slave\":" + std::to_string(slave) + "}";
}

std::string mnemonic_of(const DMX_Def_Table& mnemonics, int channel) {
  // Channels count from 1. Channel 0 gives 0 - 1, which wraps to the largest size_t, so it too
  // gets an empty mnemonic.
  const auto at = static_cast<std::size_t>(channel - 1);
  return at < mnemonics.size() ? mnemonics[at].Mnemonic : std::string();
}

void print_registers(const LineSettings& settings, const ModbusReply& reply, const DMX_Def_Table& mnemonics,
                     Io& io) {
  if (!settings.one_per_register)
    io.out << "two channels share each register, the odd channel in its high byte\n"
           << "register\tchannels\tvalue\n";
  else
    io.out << "channel\tmnemonic\tregister\tvalue\n";
  // The register address is the reply's index, so the reply is taken to start at register 0.
  for (std::size_t r = 0; r < reply.registers.size(); ++r) {
    const int address = static_cast<int>(r);
    // first and last are equal when the register carries one channel.
    const auto [first, last] = channels_of_register(settings, address);
    if (settings.one_per_register)
      io.out << first << "\t" << utf8::printable_cell(mnemonic_of(mnemonics, first), kShownMnemonicChars)
             << "\t" << address << "\t" << reply.registers[r] << "\n";
    else
      io.out << address << "\t" << first << (last != first ? "-" + std::to_string(last) : "") << "\t"
             << reply.registers[r] << "\n";
  }
}

std::string json_registers(const LineSettings& settings, const ModbusReply& reply,
                           const DMX_Def_Table& mnemonics) {
  std::string out = "[";
  for (std::size_t r = 0; r < reply.registers.size(); ++r) {
    const int address = static_cast<int>(r);
    const auto [first, last] = channels_of_register(settings, address);
    std::string channels = std::to_string(first);
    // json_string escapes the names; channels and mnemonics come out as arrays of the same length.
    std::string names = json_string(mnemonic_of(mnemonics, first));
    if (last != first) {
      channels += "," + std::to_string(last);
      names += "," + json_string(mnemonic_of(mnemonics, last));
    }
    // A comma before every element but the first, each on its own line.
    out += std::string(r ? "," : "") + "\n{\"register\":" + std::to_string(address) + ",\"channels\":[" +
           channels + "],\"mnemonics\":[" + names + "],\"value\":" + std::to_string(reply.registers[r]) + "}";
  }
  return out + "]";
}

LineRun run_request(LineSession& session, const std::string& action, bool input_registers,
                    const std::vector<std::pair<int, std::uint16_t>>& values, const TextTable& texts) {
  LineRun run;
  run.action = action;
  if (action == kWriteAction) {
    run.written = values;
    run.reply = session.write(values);
    run.detail = write_detail(values);
  } else {
    // The flag chooses between input and holding registers.
    const ModbusFunction function =
        input_registers ? ModbusFunction::ReadInputRegisters : ModbusFunction::ReadHoldingRegisters;
    run.reply = session.read_all(function);
    run.detail = read_detail(function, run.reply);
  }
  run.result = result_word(run.reply);
  // Every reply kind but Answered ends with kExitNoAnswer; a port that fails throws instead and is
  // caught in cmd_line.
  if (run.reply.kind != ModbusReply::Kind::Answered) {
    run.message = reply_text(run.reply, texts);
    run.status = kExitNoAnswer;
  }
  return run;
}

LineRun run_find(ModbusMaster& master, const LineSettings& settings, const std::string& port, Io& io,
                 bool json) {
  // Only in text mode; flushed so the warning shows before any request goes out.
  if (!json)
    io.out << "looking for the device: slave addresses " << kFirstSlave << " to " << kLastSlave << " at "
           << framing_text(settings.line) << ", then every baud rate and parity at slave " << settings.slave
           << "; this sends to addresses other than the configured one\n"
           << std::flush;
  LineRun run;
  run.action = kFindAction;
  // The progress reports are dropped and the stop callback never asks to stop.
  run.found = find_device(
      master, settings, port, [](const FindProgress&) {}, [] { return false; });
  run.detail = find_detail(run.found);
  run.result = find_result_word(run.found, false);
  // An empty result is the no-answer status with its message.
  if (run.found.empty()) {
    run.message = "nothing answered at any address or setting tried";
    run.status = kExitNoAnswer;
  }
  return run;
}

void print_run(const LineRun& run, const LineSettings& settings, const DMX_Def_Table& mnemonics, Io& io) {
  // Registers are listed only for an answered read.
  if (run.action == kReadAction && run.reply.kind == ModbusReply::Kind::Answered)
    print_registers(settings, run.reply, mnemonics, io);
  if (run.action == kWriteAction && run.reply.kind == ModbusReply::Kind::Answered)
    io.out << "written: " << run.detail << "\n";
  if (!run.found.empty())
    io.out << "found: " << settings_text(run.found.front().line, run.found.front().slave) << "\n";
}

std::string run_json(const LineRun& run, const LineSettings& settings, const LineCounts& counts,
                     const DMX_Def_Table& mnemonics) {
  // message is JSON null when the device answered.
  std::string out = "{\"port\":" + json_string(settings.line.port) +
                    ",\"settings\":" + json_line(settings.line, settings.slave) + ",\"source\":\"" +
                    (settings.source == LineSettings::Source::LastSent ? "last-sent" : "compiled-now") +
                    "\",\"action\":\"" + run.action + "\",\"result\":" + json_string(run.result) +
                    ",\"message\":" + (run.message.empty() ? "null" : json_string(run.message));
  // find talks to the master directly, not through the session, so the session's counts say
  // nothing of it.
  if (run.action != kFindAction)
    out += ",\"counts\":{\"answers\":" + std::to_string(counts.answers) +
           ",\"timeouts\":" + std::to_string(counts.timeouts) +
           ",\"exceptions\":" + std::to_string(counts.exceptions) +
           ",\"bad_replies\":" + std::to_string(counts.bad_replies) + "}";
  // shared_registers is the inverse of one_per_register.
  if (run.action == kReadAction)
    out += std::string(",\"shared_registers\":") + (settings.one_per_register ? "false" : "true") +
           ",\"registers\":" + json_registers(settings, run.reply, mnemonics);
  if (run.action == kWriteAction) {
    out += ",\"written\":[";
    for (std::size_t i = 0; i < run.written.size(); ++i)
      out += std::string(i ? "," : "") + "{\"register\":" + std::to_string(run.written[i].first) +
             ",\"value\":" + std::to_string(run.written[i].second) + "}";
    out += "]";
  }
  // found is null when nothing answered.
  if (run.action == kFindAction)
    out += ",\"found\":" + (run.found.empty() ? std::string("null")
                                              : json_line(run.found.front().line, run.found.front().slave));
  return out + "}\n";
}

// Each run is recorded; a record that can't be written is said, and the
// test's status stands.
void record(const std::string& conf_dir, const LineSettings& settings, const LineRun& run,
            std::string_view command, Io& io) {
  SystemWallClock wall;
  FileAppender appender;
  try {
    // The time is local wall time in ISO 8601.
    append_line_log(appender, conf_dir,
                    {iso_8601(wall.local_now()), settings.line.port,
                     settings_text(settings.line, settings.slave), run.action, run.detail, run.result});
  } catch (const FileError& e) {
    complain(io.err, command) << "the line log was not written: " << e.what() << "\n";
  }
}

// A usage error's line and status.
int refuse(std::string_view command, const std::string& why, Io& io) {
  // The reason may quote the user's words, so it is made printable and cut to kShownMessageChars.
  complain(io.err, command) << utf8::printable(why, kShownMessageChars) << "\n";
  return kExitUsage;
}
} // namespace

int cmd_line(const Parsed& args, Io& io) {
  const std::string& conf_dir = args.positionals.at(0);
  // Without an action the test is read; any words after the action are values for a write.
  const std::string action = args.positionals.size() > 1 ? args.positionals[1] : kReadAction;
  std::vector<std::string> words;
  if (args.positionals.size() > 2) words.assign(args.positionals.begin() + 2, args.positionals.end());
  // These refusals all come before the configuration is read.
  if (action != kReadAction && action != kWriteAction && action != kFindAction)
    return refuse(args.command, "the test is read, write or find, not " + action, io);
  if (action != kWriteAction && !words.empty())
    return refuse(args.command, action + " takes no values: " + words.front(), io);
  if (action != kReadAction && args.has("--input-registers"))
    return refuse(args.command, "--input-registers goes with read alone", io);
  // The options' overrides, or the Refusal that stops them.
  const auto overrides = line_overrides(args);
  if (const Refusal* why = std::get_if<Refusal>(&overrides)) return refuse(args.command, *why, io);

  LineSettings settings;
  try {
    // The overrides are laid over the configuration's stored settings.
    settings = with_overrides(line_settings(conf_dir), std::get<LineOverrides>(overrides));
  } catch (const FileError& e) {
    complain(io.err, args.command) << "the configuration's settings can't be read: " << e.what() << "\n";
    return kExitUnreadable;
  }
  std::vector<std::pair<int, std::uint16_t>> values;
  if (action == kWriteAction) {
    // Writing is refused when can_write says no, before any value is parsed.
    if (!can_write(settings))
      return refuse(args.command,
                    "the converter takes DMX in: its DMX line fills the registers, which are not written",
                    io);
    auto parsed = write_values(words, settings);
    if (const Refusal* why = std::get_if<Refusal>(&parsed)) return refuse(args.command, *why, io);
    values = std::get<0>(parsed);
  }

  const bool json = args.has("--json");
  const std::string port = args.value("--port");
  const TextTable texts = english_texts();
  // own holds a master only when the Io gives none; declared before session so it outlives it.
  std::unique_ptr<ModbusMaster> own;
  ModbusMaster& master = io.modbus ? *io.modbus : *(own = make_modbus_master());
  LineSession session(master, settings);
  // The port goes into settings for the record and the output; the session is given it by open.
  settings.line.port = port;
  if (!json)
    io.out << "port " << utf8::printable(port) << " at " << settings_text(settings.line, settings.slave)
           << ", the settings of " << source_text(settings.source) << "\n";

  LineRun run;
  try {
    // find needs no open session: it goes to the master itself.
    if (action == kFindAction) {
      run = run_find(master, settings, port, io, json);
    } else {
      session.open(port);
      run = run_request(session, action, args.has("--input-registers"), values, texts);
      master.close();
    }
  } catch (const SerialPortFailure& failure) {
    // A port failure replaces the run's ending with the failure's word and message and
    // kExitPortUnusable.
    run.action = action;
    run.result = result_word(failure);
    run.message = port + ": " + port_failure_text(failure, texts);
    run.status = kExitPortUnusable;
  }
  // Recorded before printing, whatever the status.
  record(conf_dir, settings, run, args.command, io);
  if (json) {
    io.out << run_json(run, settings, session.counts(), configuration_mnemonics(conf_dir));
  } else {
    print_run(run, settings, configuration_mnemonics(conf_dir), io);
    // Counts of requests, where any went out: a port that never opened sent none.
    if (run.action != kFindAction && run.status != kExitPortUnusable) {
      const LineCounts& c = session.counts();
      io.out << "answers " << c.answers << ", timeouts " << c.timeouts << ", exceptions " << c.exceptions
             << ", bad replies " << c.bad_replies << "\n";
    }
  }
  // The message goes to standard error in both modes, after the output.
  if (!run.message.empty()) complain(io.err, args.command) << utf8::printable(run.message) << "\n";
  return run.status;
}

} // namespace lw::cli
