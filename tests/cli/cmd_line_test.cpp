/*
 * Tests the line subcommand, which uses the configuration's serial and slave settings to read or
 * write the device's Modbus registers for its DMX channels. Most tests call cli::run in-process
 * with the fake master set through Io::modbus. That lets them script each slave's registers and
 * failures and then inspect the lines opened and the requests sent. The tests check status 0 on an
 * answer, 1 for no answer or an exception reply, and 2 for usage, configuration or port-opening
 * errors, along with the text and JSON output and what goes into the line log. The last test runs
 * the built executable through a pseudo-terminal against a simulated slave, except on Windows.
 */
#include "cli.h"
#include "cli_run.h"
#include "core/identity.h"
#include "fakes.h"
#include "line/line_log.h"
#include "params/dmx_defaults.h"
#include "params/par_gen.h"
#include "platform/files.h"
#include "temp_dir.h"

#ifndef _WIN32
#include "modbus_slave_sim.h"
#include "pty_pair.h"

#include <sys/wait.h>
#endif
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lw {
namespace {

using Kind = ModbusReply::Kind;
using nlohmann::json;

// A configuration of 6 output channels at 19200 8E1, slave 4, never sent,
// and the companion run in-process on the fake master.
class CliLine : public testing::Test {
protected:
  // Slave 4 is seeded with register 0 at 255 and register 5 at 7; all other registers read back as
  // 0.
  void SetUp() override {
    write_configuration(true);
    master.slaves[4].holding = {{0, 255}, {5, 7}};
  }
  // one_per_register sets the register mapping and direction sets DMX_DMX; the tests call this
  // again to rewrite the folder's settings before a run.
  void write_configuration(bool one_per_register, int direction = 1) {
    Par_Gen_Set set;
    set.DMX_DMX = direction;
    set.DMX_Num_Channels = "6";
    set.MODBUS_SLAVE_BAUDRATE = 4;
    set.MODBUS_SLAVE_PARITY = 2;
    set.MODBUS_SLAVE_IDDEVICE = "4";
    set.MODBUS_SLAVE_DMX_MAP = one_per_register;
    Save_Par_Gen(fs::join(dir.path(), kParGenFile), set);
    DMX_Def_Table table(6);
    // The escape character in the mnemonic shows up as "?" in the text output, so control
    // characters never reach the terminal.
    table[0].Mnemonic = "Dimmer\x1b";
    Save_DMX_Defaults(fs::join(dir.path(), kDmxDefaultFile), table);
  }
  // Prepending "line" and the folder matches the real command line, and the fake master stands in
  // for the serial port.
  test::CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), {"line", dir.path()});
    std::ostringstream out, err;
    cli::Io io{out, err, dir.path()};
    io.modbus = &master;
    const int status = cli::run(args, io);
    return {status, out.str(), err.str()};
  }
  test::TempDir dir;
  test::FakeModbusMaster master;
};

// With no verb the command reads; the log records the port, the action and the register values.
TEST_F(CliLine, ReadsTheChannelsAtTheImagesSettingsAndRecordsIt) {
  const test::CliRun r = run({"--port", "/dev/ttyUSB0"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The opened line carries the configuration's baud, parity and stop bits, since no option
  // overrides them.
  EXPECT_EQ(master.opened_lines, (std::vector<SerialLine>{{"/dev/ttyUSB0", 19200, Parity::Even, 1}}));
  EXPECT_NE(r.out.find("19200 8E1, slave 4, the settings of the image compiled now"), std::string::npos);
  EXPECT_NE(r.out.find("channel\tmnemonic\tregister\tvalue\n1\tDimmer?\t0\t255\n"), std::string::npos);
  EXPECT_NE(r.out.find("6\t\t5\t7\n"), std::string::npos);
  EXPECT_NE(r.out.find("answers 1, timeouts 0"), std::string::npos);
  const auto last = last_successful_test(dir.path());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->port, "/dev/ttyUSB0");
  EXPECT_EQ(last->action, "read");
  EXPECT_EQ(last->detail, "03 r0-r5: 255 0 0 0 0 7");
  // The port must be closed again once the command has finished.
  EXPECT_FALSE(master.is_open);
}

TEST_F(CliLine, JsonOfAReadAtOverriddenSettingsOfSharedRegisters) {
  // With shared registers, 6 channels occupy 3 registers, so register 2 carries channels 5 and 6.
  // Only the options given override the settings, so baud stays at the configuration's 19200.
  write_configuration(false);
  master.slaves[9].input = {{2, 0x0102}};
  const test::CliRun r = run({"read", "--port", "p", "--slave", "9", "--parity", "none", "--stop", "2",
                              "--input-registers", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["settings"], (json{{"baud", 19200}, {"parity", "none"}, {"stop_bits", 2}, {"slave", 9}}));
  EXPECT_EQ(j["source"], "compiled-now");
  EXPECT_EQ(j["result"], "answered");
  EXPECT_TRUE(j["message"].is_null());
  EXPECT_EQ(j["shared_registers"], true);
  ASSERT_EQ(j["registers"].size(), 3u);
  EXPECT_EQ(j["registers"][2],
            (json{{"register", 2}, {"channels", {5, 6}}, {"mnemonics", {"", ""}}, {"value", 0x0102}}));
  EXPECT_EQ(j["counts"]["answers"], 1);
  EXPECT_EQ(master.requests.at(0).function, ModbusFunction::ReadInputRegisters);
}

TEST_F(CliLine, WritesChannelsAndRegisters) {
  // With one channel per register, channel N is register N-1, while rN names a register directly.
  const test::CliRun r = run({"write", "2=100", "3=101", "r5=9", "--port", "p", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(json::parse(r.out)["written"], (json{{{"register", 1}, {"value", 100}},
                                                 {{"register", 2}, {"value", 101}},
                                                 {{"register", 5}, {"value", 9}}}));
  EXPECT_EQ(master.slaves[4].holding[1], 100);
  EXPECT_EQ(master.requests.size(), 2u);
}

TEST_F(CliLine, NoAnswerAndExceptionsAreOnePortFailuresTwo) {
  master.fail_next(Kind::Exception, 1, 2);
  // An exception reply from the slave is status 1, and the message gives its code and meaning.
  test::CliRun r = run({"--port", "p"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "loomwork-cli line: Exception reply 2 Illegal data address\n");
  // Nothing answers at slave 5, so the request times out.
  r = run({"--port", "p", "--slave", "5"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("loomwork-cli line: No answer within the time-out")) << r.err;
  master.open_failure =
      SerialPortFailure(SerialPortFailure::Kind::NoPermission, "Permission denied", "dialout");
  // A port that can't be opened is status 2, and no answer counts are printed because nothing was
  // sent.
  r = run({"--port", "/dev/ttyS0"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "loomwork-cli line: /dev/ttyS0: No permission to open the port; add the user to the group "
                   "dialout and log in again: Permission denied\n");
  EXPECT_EQ(r.out.find("answers "), std::string::npos) << "no request went out: " << r.out;
  // The log records each outcome, including the failure to open the port.
  const std::string log = test::read_file(line_log_path(dir.path()));
  EXPECT_NE(log.find(",exception 2\r\n"), std::string::npos);
  EXPECT_NE(log.find(",timeout\r\n"), std::string::npos);
  EXPECT_NE(log.find(",port: no permission: Permission denied\r\n"), std::string::npos);
}

TEST_F(CliLine, FindSaysWhatItSendsAndWhatAnswered) {
  master.slaves.clear();
  // operator[] creates an empty slave 30, so only address 30 answers the search.
  master.slaves[30];
  test::CliRun r = run({"find", "--port", "p"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("this sends to addresses other than the configured one"), std::string::npos);
  EXPECT_NE(r.out.find("found: 19200 8E1, slave 30\n"), std::string::npos);
  master.slaves.clear();
  r = run({"find", "--port", "p", "--json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(json::parse(r.out)["found"].is_null());
  // The second search found nothing, so the last successful test is still the first search.
  EXPECT_EQ(last_successful_test(dir.path())->action, "find");
}

TEST_F(CliLine, UsageErrorsSendNothing) {
  // Each case is rejected before any port opens: an unknown verb, a write argument to read, a
  // write with nothing to write, channel 7 or register 6 beyond the 6 channels, 256 above 255, a
  // missing "=", an option find doesn't take, slave 0, an unknown parity, an unsupported baud, or
  // no port.
  const std::vector<std::vector<std::string>> cases = {
      {"--port", "p", "listen"},
      {"read", "1=2", "--port", "p"},
      {"write", "--port", "p"},
      {"write", "7=1", "--port", "p"},
      {"write", "1=256", "--port", "p"},
      {"write", "r6=1", "--port", "p"},
      {"write", "1:1", "--port", "p"},
      {"find", "--port", "p", "--input-registers"},
      {"--port", "p", "--slave", "0"},
      {"--port", "p", "--parity", "mark"},
      {"--port", "p", "--baud", "300"},
      {"read"},
      // One register given two values: which is meant can't be told.
      {"write", "1=1", "1=2", "--port", "p"},
      {"write", "r0=3", "1=3", "--port", "p"},
  };
  for (const auto& args : cases) {
    const test::CliRun r = run(args);
    EXPECT_EQ(r.status, 2) << args.at(0) << " " << args.at(1);
    EXPECT_TRUE(r.err.starts_with("loomwork-cli line: ")) << r.err;
  }
  // No line opened and no log file created shows that usage errors send nothing.
  EXPECT_TRUE(master.opened_lines.empty());
  EXPECT_FALSE(fs::exists(line_log_path(dir.path())));
}

TEST_F(CliLine, WritesRefusedWhereTheyCantBeMade) {
  // Channel writes are refused when registers are shared, and the message points to rN=VALUE.
  write_configuration(false);
  test::CliRun r = run({"write", "1=1", "--port", "p"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("write rN=VALUE"), std::string::npos);
  // Direction 0 makes the configuration take DMX in, so even register writes are refused.
  write_configuration(true, 0);
  r = run({"write", "r1=1", "--port", "p"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("takes DMX in"), std::string::npos);
  EXPECT_TRUE(master.opened_lines.empty());
}

TEST_F(CliLine, AConfigurationThatCantBeReadIsTwo) {
  // An unreadable settings file is status 2, reported before any port opens.
  test::write_file(fs::join(dir.path(), kParGenFile), "<broken");
  const test::CliRun r = run({"--port", "p"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.starts_with("loomwork-cli line: the configuration's settings can't be read: ")) << r.err;
  EXPECT_TRUE(master.opened_lines.empty());
}

// The companion itself, through a pseudo-terminal, against a simulated
// converter at the configuration's settings: what it reads is what the
// device holds, what it writes lands there, and the log has the test.
TEST_F(CliLine, TheCompanionItselfAgainstASimulatedDevice) {
#ifdef _WIN32
  GTEST_SKIP() << "pseudo-terminals are the Linux build's";
#else
  if (!test::PtyPair::socat_found()) GTEST_SKIP() << "socat is not installed";
  test::PtyPair pty;
  // The simulated slave listens at address 4 with the configuration's own line settings.
  test::ModbusSlaveSim device(pty, 4, {"", 19200, Parity::Even, 1});
  device.set_holding(5, 77);
  const std::string out = dir.file("out.txt"), err = dir.file("err.txt");
  // Paths are quoted for the shell, output and errors go to files, and WEXITSTATUS takes the exit
  // code from what std::system returns.
  auto companion = [&](const std::string& args) {
    const std::string line = "\"" + std::string(LOOMWORK_CLI) + "\" line \"" + dir.path() + "\" " + args +
                             " --port \"" + pty.master_end() + "\" >\"" + out + "\" 2>\"" + err + "\"";
    return WEXITSTATUS(std::system(line.c_str()));
  };
  ASSERT_EQ(companion("write 2=200 --json"), 0) << test::read_file(err);
  // Channel 2 lands in register 1, as in the in-process test.
  EXPECT_EQ(device.holding(1), 200);
  ASSERT_EQ(companion("read --json"), 0) << test::read_file(err);
  const json read = json::parse(test::read_file(out));
  EXPECT_EQ(read["registers"][1]["value"], 200);
  EXPECT_EQ(read["registers"][5]["value"], 77);
  // Nothing answers at slave 5, so this run is status 1, and the last successful test stays the
  // earlier read.
  EXPECT_EQ(companion("--slave 5"), 1);
  EXPECT_TRUE(test::read_file(err).starts_with("loomwork-cli line: No answer within the time-out"))
      << test::read_file(err);
  EXPECT_EQ(last_successful_test(dir.path())->action, "read");
#endif
}

} // namespace
} // namespace lw
