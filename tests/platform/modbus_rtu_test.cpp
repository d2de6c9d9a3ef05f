// The libmodbus master against a simulated slave over a pseudo-terminal
// pair, and the ports it refuses or lists.
#include "platform/modbus_rtu.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef _WIN32
#include "modbus_slave_sim.h"
#include "platform/serial_ports.h"
#include "pty_pair.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace lw {
namespace {

using Kind = ModbusReply::Kind;
// Short enough to keep the many timeout expectations quick, yet these tests expect the simulated
// device's replies to arrive within it.
constexpr int kTimeoutMs = 300;

// Returns the failure that opening throws. If the port opens instead, a test failure is recorded
// and a failure of kind Other is returned, so the caller's own kind checks fail too.
SerialPortFailure open_failure(const std::string& port) {
  try {
    // The line settings play no part here; only the port path is under test.
    make_modbus_master()->open({port, 9600, Parity::None, 1});
  } catch (const SerialPortFailure& failure) {
    return failure;
  }
  ADD_FAILURE() << port << " opened";
  return SerialPortFailure(SerialPortFailure::Kind::Other, "opened");
}

TEST(ModbusPort, RefusesWhatIsNoSerialDevice) {
  test::TempDir dir;
  test::write_file(dir.file("port"), "not a port");
  // A path that does not exist is reported as Missing, with a non-empty text.
  SerialPortFailure missing = open_failure(dir.file("absent"));
  EXPECT_EQ(missing.kind, SerialPortFailure::Kind::Missing);
  EXPECT_STRNE(missing.what(), "");
  SerialPortFailure file = open_failure(dir.file("port"));
  EXPECT_EQ(file.kind, SerialPortFailure::Kind::Other);
  EXPECT_NE(std::string(file.what()).find("regular file"), std::string::npos) << file.what();
  SerialPortFailure folder = open_failure(dir.path());
  EXPECT_EQ(folder.kind, SerialPortFailure::Kind::Other);
  EXPECT_NE(std::string(folder.what()).find("folder"), std::string::npos) << folder.what();
  // The refused open must leave the regular file's contents untouched.
  EXPECT_EQ(test::read_file(dir.file("port")), "not a port");
}

#ifndef _WIN32
// A pseudo-terminal keeps no parity bit (the system clears it), so the
// simulated device is told apart by baud and stop bits alone.
const SerialLine kDeviceLine{"", 19200, Parity::None, 1};
// The only slave address the simulator answers; requests to any other address go unanswered.
constexpr int kDevice = 10;

class ModbusLine : public ::testing::Test {
protected:
  // Without socat no pair can be made, so every test here is skipped. The pair must exist before
  // the device and the master's open, because at() reads the pair's master end.
  void SetUp() override {
    if (!test::PtyPair::socat_found()) GTEST_SKIP() << "socat is not installed";
    pty = std::make_unique<test::PtyPair>();
    device = std::make_unique<test::ModbusSlaveSim>(*pty, kDevice, kDeviceLine);
    master->open(at(kDeviceLine));
  }
  // The line is taken by value and the pair's end filled in, so any settings can be tried on the
  // same port.
  SerialLine at(SerialLine line) const {
    line.port = pty->master_end();
    return line;
  }
  std::unique_ptr<test::PtyPair> pty;
  std::unique_ptr<test::ModbusSlaveSim> device;
  // Created with the fixture, before SetUp runs, so SetUp can open it straight away.
  std::unique_ptr<ModbusMaster> master = make_modbus_master();
};

TEST_F(ModbusLine, ReadsHoldingAndInputRegisters) {
  device->set_holding(0, 1);
  device->set_holding(2, 0xFFFF);
  device->set_input(5, 0x1234);
  device->set_input(6, 7);
  // Holding register 1 was never set and must read back as 0.
  ModbusReply holding = master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 3, kTimeoutMs);
  ASSERT_EQ(holding.kind, Kind::Answered) << holding.system_text;
  EXPECT_EQ(holding.registers, (std::vector<std::uint16_t>{1, 0, 0xFFFF}));
  ModbusReply input = master->read(kDevice, ModbusFunction::ReadInputRegisters, 5, 2, kTimeoutMs);
  ASSERT_EQ(input.kind, Kind::Answered) << input.system_text;
  EXPECT_EQ(input.registers, (std::vector<std::uint16_t>{0x1234, 7}));
  // A request for kMaxReadRegisters, the most in one read, must come back whole.
  ModbusReply most =
      master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, kMaxReadRegisters, kTimeoutMs);
  ASSERT_EQ(most.kind, Kind::Answered) << most.system_text;
  EXPECT_EQ(most.registers.size(), static_cast<std::size_t>(kMaxReadRegisters));
}

TEST_F(ModbusLine, WritesReadBack) {
  ASSERT_EQ(master->write_one(kDevice, 7, 0xBEEF, kTimeoutMs).kind, Kind::Answered);
  EXPECT_EQ(device->holding(7), 0xBEEF);
  // A full block of kMaxWriteRegisters distinct values is written at 100, so the read-back would
  // show any register that is missing or shifted.
  std::vector<std::uint16_t> values(kMaxWriteRegisters);
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<std::uint16_t>(1000 + i);
  ASSERT_EQ(master->write_many(kDevice, 100, values, kTimeoutMs).kind, Kind::Answered);
  ModbusReply back =
      master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 100, kMaxWriteRegisters, kTimeoutMs);
  ASSERT_EQ(back.kind, Kind::Answered) << back.system_text;
  EXPECT_EQ(back.registers, values);
}

TEST_F(ModbusLine, NoAnswerAtAnotherAddress) {
  // No device has address kDevice + 1, so the read must time out and still carry a system text.
  ModbusReply elsewhere = master->read(kDevice + 1, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs);
  EXPECT_EQ(elsewhere.kind, Kind::Timeout);
  EXPECT_FALSE(elsewhere.system_text.empty());
  // The device still answers its own address after the silence, as a scan of
  // addresses needs.
  EXPECT_EQ(master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs).kind,
            Kind::Answered);
}

TEST_F(ModbusLine, NoAnswerAtOtherSettings) {
  // Each line differs from the device's in baud or stop bits only; the master is reopened on each
  // without closing it first.
  const std::vector<SerialLine> others = {
      {"", 9600, Parity::None, 1}, {"", 115200, Parity::None, 1}, {"", 19200, Parity::None, 2}};
  for (const SerialLine& other : others) {
    master->open(at(other));
    EXPECT_EQ(master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs).kind,
              Kind::Timeout)
        << other.baud << " " << static_cast<int>(other.parity) << " " << other.stop_bits;
  }
  // Going back to the device's own line must reach it again.
  master->open(at(kDeviceLine));
  EXPECT_EQ(master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs).kind,
            Kind::Answered);
}

TEST_F(ModbusLine, ExceptionRepliesKeepTheirCode) {
  for (int code : {1, 2, 3, 4, 6}) {
    // The code set on the device must come back unchanged, for reads and for write_one alike.
    device->answer_exception(code);
    ModbusReply reply = master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs);
    EXPECT_EQ(reply.kind, Kind::Exception) << code;
    EXPECT_EQ(reply.modbus_exception, code);
    EXPECT_FALSE(reply.system_text.empty());
    EXPECT_EQ(master->write_one(kDevice, 0, 1, kTimeoutMs).modbus_exception, code);
  }
}

TEST_F(ModbusLine, DamagedRepliesAreBadCrcAndLeaveNothingBehind) {
  device->set_holding(3, 33);
  // While damage is on, both kinds of read and a write all report BadCrc. Afterwards the next read
  // must get exactly its own register, so no bytes from a damaged reply are left to be taken for
  // the new answer.
  device->damage_crc(true);
  EXPECT_EQ(master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 10, kTimeoutMs).kind,
            Kind::BadCrc);
  EXPECT_EQ(master->read(kDevice, ModbusFunction::ReadInputRegisters, 0, 1, kTimeoutMs).kind, Kind::BadCrc);
  EXPECT_EQ(master->write_one(kDevice, 3, 4, kTimeoutMs).kind, Kind::BadCrc);
  device->damage_crc(false);
  ModbusReply sound = master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 3, 1, kTimeoutMs);
  ASSERT_EQ(sound.kind, Kind::Answered) << sound.system_text;
  EXPECT_EQ(sound.registers, std::vector<std::uint16_t>{33});
}

TEST_F(ModbusLine, ClosedMasterAnswersNothingAndOpensAgain) {
  master->close();
  // Close may be called twice in a row. A read on the closed master then reports Timeout rather
  // than throwing.
  master->close();
  EXPECT_EQ(master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs).kind,
            Kind::Timeout);
  master->open(at(kDeviceLine));
  EXPECT_EQ(master->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs).kind,
            Kind::Answered);
}

TEST_F(ModbusLine, PortHeldElsewhereIsBusy) {
  std::unique_ptr<ModbusMaster> second = make_modbus_master();
  try {
    // While the fixture's master holds the port, a second open must fail as Busy.
    second->open(at(kDeviceLine));
    FAIL() << "opened a port another master holds";
  } catch (const SerialPortFailure& failure) {
    EXPECT_EQ(failure.kind, SerialPortFailure::Kind::Busy) << failure.what();
  }
  master->close();
  // With the master closed, an exclusive flock taken on another descriptor must still make opening
  // fail as Busy.
  const int holder = ::open(pty->master_end().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(open_failure(pty->master_end()).kind, SerialPortFailure::Kind::Busy);
  ::close(holder);
  // Once the lock is released, the second master opens the port and the device answers it.
  EXPECT_NO_THROW(second->open(at(kDeviceLine)));
  EXPECT_EQ(second->read(kDevice, ModbusFunction::ReadHoldingRegisters, 0, 1, kTimeoutMs).kind,
            Kind::Answered);
}

// What `run` says when run in a child process, which may change what the
// test's own process must keep: its user, its terminal.
std::string said_in_child(const std::function<std::string()>& run) {
  int pipe_ends[2];
  // "no pipe" matches no expected result, so a failed pipe fails the calling test.
  if (::pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  // The child writes what run returned into the pipe and leaves with _exit, which skips exit
  // handlers and stdio flushing in the copied process; its exit status only records whether the
  // whole text was written.
  if (child == 0) {
    ::close(pipe_ends[0]);
    const std::string said = run();
    ::_exit(::write(pipe_ends[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  std::string said;
  char chunk[256];
  // Reading until end of file collects everything the child wrote; the end comes once the child
  // exits, because the parent has already closed its own write end.
  for (ssize_t got; (got = ::read(pipe_ends[0], chunk, sizeof chunk)) > 0;)
    said.append(chunk, got);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

// How opening the port ends: "opened", or the failure's kind, then its group
// or its text.
std::string opening(const std::string& port) {
  try {
    make_modbus_master()->open({port, 19200, Parity::None, 1});
    return "opened";
  } catch (const SerialPortFailure& failure) {
    // For a refused permission the group is what callers compare; for any other failure it is the
    // text.
    return failure.kind == SerialPortFailure::Kind::NoPermission ? "no-permission:" + failure.group
                                                                 : "other:" + std::string(failure.what());
  }
}

// "no-permission:GROUP" when opening the port is refused for want of a
// permission, naming the group that may use it. As root, who opens any
// device, the attempt runs in a child that has dropped to an unprivileged
// user, as an engineer's session is.
std::string refusal(const std::string& port) {
  // Without root, the open is tried directly in this process.
  if (::geteuid() != 0) return opening(port);
  constexpr uid_t kNobody = 65534;
  return said_in_child([&port] {
    // The group is dropped first because, once the user id is changed, the process may no longer
    // change its group. If either call fails, "still root" matches no expectation.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return std::string("still root");
    return opening(port);
  });
}

TEST_F(ModbusLine, ForbiddenPortNamesItsGroup) {
  // The master is closed so that only the permissions can refuse the open.
  master->close();
  // The device itself, not the link in the test's own folder, which an
  // unprivileged user can't pass through.
  const std::string port = std::filesystem::canonical(pty->master_end()).string();
  // The device's owning group is read before its mode is cleared, so the expected group name comes
  // from the file itself.
  struct stat info {};
  ASSERT_EQ(::stat(port.c_str(), &info), 0);
  const group* owner = ::getgrgid(info.st_gid);
  ASSERT_NE(owner, nullptr);
  const std::string group_name = owner->gr_name;
  // Mode 0 leaves no permission for anyone; the mode is restored right after the attempt, before
  // any expectation is checked.
  ASSERT_EQ(::chmod(port.c_str(), 0), 0);
  const std::string said = refusal(port);
  ::chmod(port.c_str(), info.st_mode & 07777);
  EXPECT_EQ(said, "no-permission:" + group_name);
}

// The terminal the program runs in is never taken for a port: the test's
// frames would land on the screen and the keys typed be read as replies. A
// child runs in a terminal of its own, as its standard input, output and
// error.
TEST(ModbusPort, TheProgramsOwnTerminalIsNoPort) {
  // A fresh pseudo-terminal whose other end serves as the child's terminal; reading this end
  // afterwards shows whether anything was written there.
  const int screen = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(screen, 0);
  ASSERT_EQ(::grantpt(screen), 0);
  ASSERT_EQ(::unlockpt(screen), 0);
  const std::string terminal = ::ptsname(screen);
  for (const std::string& port : {std::string("/dev/tty"), terminal}) {
    const std::string said = said_in_child([&terminal, &port] {
      // A new session starts with no controlling terminal; opening the terminal without O_NOCTTY
      // then makes it the controlling one, which is what /dev/tty names.
      if (::setsid() < 0) return std::string("no session");
      const int fd = ::open(terminal.c_str(), O_RDWR);
      if (fd < 0) return std::string("no terminal");
      for (int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::dup2(fd, standard);
      return opening(port);
    });
    // Both /dev/tty and the terminal's own name must be refused as Other, with a text that
    // mentions a terminal.
    EXPECT_TRUE(said.starts_with("other:")) << port << ": " << said;
    EXPECT_NE(said.find("terminal"), std::string::npos) << said;
  }
  ASSERT_EQ(::fcntl(screen, F_SETFL, O_NONBLOCK), 0);
  char shown[64];
  // In non-blocking mode, a read finding nothing returns -1 or 0; anything more means bytes
  // reached the terminal.
  EXPECT_LE(::read(screen, shown, sizeof shown), 0) << "the terminal was written to";
  ::close(screen);
}

// Links under serial/by-id come first, ordered by name with numbers compared by value, so 9 sorts
// before 10. Then come ttyUSB, ttyACM and ttyS devices, each numbered and in numeric order, so S2
// sorts before S10. Names without a number or with trailing letters, tty0, console and the ttyS3
// folder are all left out, and a device is listed even when a link already names it.
TEST(SerialPorts, ByIdLinksFirstThenDevicesInNaturalOrder) {
  test::TempDir dev;
  std::filesystem::create_directories(dev.file("serial/by-id"));
  for (const char* name : {"ttyS10", "ttyUSB0", "ttyS2", "ttyACM1", "ttyUSB", "tty0", "ttyS2x", "console"})
    test::write_file(dev.file(name), "");
  std::filesystem::create_directory(dev.file("ttyS3"));
  std::filesystem::create_symlink("../../ttyUSB0", dev.file("serial/by-id/usb-FTDI_RS485-if00-port0"));
  std::filesystem::create_symlink("../../ttyACM1", dev.file("serial/by-id/usb-Adapter_10-if00"));
  std::filesystem::create_symlink("../../ttyACM1", dev.file("serial/by-id/usb-Adapter_9-if00"));
  EXPECT_EQ(serial_ports_under(dev.path()),
            (std::vector<std::string>{dev.file("serial/by-id/usb-Adapter_9-if00"),
                                      dev.file("serial/by-id/usb-Adapter_10-if00"),
                                      dev.file("serial/by-id/usb-FTDI_RS485-if00-port0"), dev.file("ttyUSB0"),
                                      dev.file("ttyACM1"), dev.file("ttyS2"), dev.file("ttyS10")}));
  test::TempDir empty;
  // A folder holding nothing gives an empty list rather than an error.
  EXPECT_TRUE(serial_ports_under(empty.path()).empty());
}
#endif

} // namespace
} // namespace lw
