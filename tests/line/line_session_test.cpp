/*
 * Tests LineSession and find_device against FakeModbusMaster, which records each opened line and
 * request and answers from its slaves, its script and its planned failures. A session is built
 * from a master and LineSettings and opened on a port. It then reads all registers or writes
 * register pairs, splitting the work into requests the protocol allows and stopping at the first
 * failure, while counts tallies how requests ended. find_device scans slave addresses on the
 * configured line, then other rates and parities at the configured address, reporting progress and
 * obeying a cancel check.
 */
#include "line/line_session.h"

#include "fakes.h"
#include "image/image_layout.h"
#include "line/register_map.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

using Kind = ModbusReply::Kind;
using test::FakeModbusMaster;
using Pairs = std::vector<std::pair<int, std::uint16_t>>;

// Settings for a DMX output device at slave 10 on 19200 baud, even parity and one stop bit;
// one_per_register chooses one channel per register or two channels sharing one.
LineSettings output_settings(int channels, bool one_per_register) {
  LineSettings s;
  s.line = {"", 19200, Parity::Even, 1};
  s.slave = 10;
  s.dmx_output = true;
  s.channels = channels;
  s.one_per_register = one_per_register;
  return s;
}

ModbusReply answer(std::vector<std::uint16_t> registers = {}) {
  ModbusReply reply;
  reply.kind = Kind::Answered;
  reply.registers = std::move(registers);
  return reply;
}

class Session : public testing::Test {
protected:
  // Indexing slaves[10] creates slave 10, so the fake has a device at the settings' address.
  void SetUp() override { master.slaves[10]; }
  FakeModbusMaster master;
};

// open uses the settings' rate, parity and stop bits with the given port, records the port in
// settings(), and passes the master's open failure to the caller.
TEST_F(Session, OpensThePortAtTheSettings) {
  LineSession session(master, output_settings(8, true));
  session.open("/dev/ttyUSB0");
  EXPECT_EQ(master.opened_lines, (std::vector<SerialLine>{{"/dev/ttyUSB0", 19200, Parity::Even, 1}}));
  EXPECT_EQ(session.settings().line.port, "/dev/ttyUSB0");
  master.open_failure = SerialPortFailure(SerialPortFailure::Kind::Busy, "Resource temporarily unavailable");
  EXPECT_THROW(session.open("/dev/ttyUSB0"), SerialPortFailure);
}

// 512 registers go out in reads of at most 125: 0, 125, 250 and 375 take 125 each and 500 takes
// the last 12, five requests to slave 10, each with kReplyTimeoutMs.
TEST_F(Session, ReadsEveryRegisterInRequestsTheProtocolAllows) {
  for (int r = 0; r < 512; ++r)
    master.slaves[10].input[r] = static_cast<std::uint16_t>(r * 3);
  LineSession session(master, output_settings(512, true));
  session.open("p");
  const ModbusReply reply = session.read_all(ModbusFunction::ReadInputRegisters);
  ASSERT_EQ(reply.kind, Kind::Answered);
  ASSERT_EQ(reply.registers.size(), 512u);
  EXPECT_EQ(reply.registers[511], 511 * 3);
  std::vector<std::pair<int, int>> spans;
  for (const auto& r : master.requests) {
    EXPECT_EQ(r.function, ModbusFunction::ReadInputRegisters);
    EXPECT_EQ(r.slave, 10);
    EXPECT_EQ(r.timeout_ms, kReplyTimeoutMs);
    spans.emplace_back(r.first, r.count);
  }
  EXPECT_EQ(spans,
            (std::vector<std::pair<int, int>>{{0, 125}, {125, 125}, {250, 125}, {375, 125}, {500, 12}}));
  // The four counts are answers, timeouts, exceptions and bad replies, in that order.
  EXPECT_EQ(session.counts(), (LineCounts{5, 0, 0, 0}));
}

// With two channels to a register, 7 channels need 4 registers, returned raw as 16-bit values; the
// default read uses holding registers.
TEST_F(Session, SharedRegistersAreReadRawHalfAsMany) {
  master.slaves[10].holding[3] = 0x0102;
  LineSession session(master, output_settings(7, false));
  session.open("p");
  const ModbusReply reply = session.read_all();
  EXPECT_EQ(reply.registers, (std::vector<std::uint16_t>{0, 0, 0, 0x0102}));
  EXPECT_EQ(master.requests.at(0).function, ModbusFunction::ReadHoldingRegisters);
}

// The first request is answered from the script and the second fails, so each read stops after two
// requests with one answer and one failure counted. Bad CRC and garbled replies share the last
// count.
TEST_F(Session, TheFirstFailureEndsAReadAndEachEndIsCounted) {
  struct Case {
    Kind kind;
    LineCounts counts;
  };
  for (const Case& c : {Case{Kind::Timeout, {1, 1, 0, 0}}, Case{Kind::Exception, {1, 0, 1, 0}},
                        Case{Kind::BadCrc, {1, 0, 0, 1}}, Case{Kind::Garbled, {1, 0, 0, 1}}}) {
    FakeModbusMaster m;
    m.slaves[10];
    LineSession session(m, output_settings(512, true));
    session.open("p");
    m.script.push_back(answer());
    m.fail_next(c.kind, 1, 2);
    EXPECT_EQ(session.read_all().kind, c.kind);
    EXPECT_EQ(m.requests.size(), 2u);
    EXPECT_EQ(session.counts(), c.counts);
  }
}

// Four registers were asked for and one came back, so the reply is garbled and counted as a bad
// reply, not an answer.
TEST_F(Session, AReplyOfAnotherCountIsNoAnswer) {
  LineSession session(master, output_settings(4, true));
  session.open("p");
  master.script.push_back(answer({9}));
  EXPECT_EQ(session.read_all().kind, Kind::Garbled);
  EXPECT_EQ(session.counts(), (LineCounts{0, 0, 0, 1}));
}

// The cancel check turns true on its second call, by which time two requests of 125 have returned;
// the read stops with those 250 registers and is marked cut short.
TEST_F(Session, CancelStopsBetweenRequestsWithWhatWasRead) {
  int asked = 0;
  LineSession session(master, output_settings(512, true), [&] { return ++asked >= 2; });
  session.open("p");
  const ModbusReply reply = session.read_all();
  EXPECT_EQ(master.requests.size(), 2u);
  EXPECT_EQ(reply.registers.size(), 250u);
  EXPECT_TRUE(session.cut_short());

  // A cancel that comes after the last request leaves the read whole.
  LineSession whole(master, output_settings(100, true), [] { return true; });
  whole.open("p");
  EXPECT_EQ(whole.read_all().registers.size(), 100u);
  EXPECT_FALSE(whole.cut_short());
}

// A lone value goes out as WriteSingleRegister. In a write of several pairs, neighbours join into
// WriteMultipleRegisters runs: 0 to 2 form one, 9 stands alone, and the run from 100 splits at
// kMaxWriteRegisters. That leaves 2 starting at 223, which puts kMaxWriteRegisters at 123.
TEST_F(Session, OneValueBySixRunsOfNeighboursBySixteen) {
  LineSession session(master, output_settings(512, true));
  session.open("p");
  EXPECT_EQ(session.write(Pairs{{4, 200}}).kind, Kind::Answered);
  ASSERT_EQ(master.requests.size(), 1u);
  EXPECT_EQ(master.requests[0].function, ModbusFunction::WriteSingleRegister);
  EXPECT_EQ(master.slaves[10].holding[4], 200);

  master.requests.clear();
  Pairs many{{0, 1}, {1, 2}, {2, 3}, {9, 4}};
  for (int r = 100; r < 100 + kMaxWriteRegisters + 2; ++r)
    many.emplace_back(r, 255);
  EXPECT_EQ(session.write(many).kind, Kind::Answered);
  std::vector<std::pair<int, int>> spans;
  for (const auto& r : master.requests) {
    EXPECT_EQ(r.function, ModbusFunction::WriteMultipleRegisters);
    spans.emplace_back(r.first, r.count);
  }
  EXPECT_EQ(spans, (std::vector<std::pair<int, int>>{{0, 3}, {9, 1}, {100, kMaxWriteRegisters}, {223, 2}}));
  EXPECT_EQ(master.requests[0].values, (std::vector<std::uint16_t>{1, 2, 3}));
  // Counts carry over between writes on one session: one answer from the single write and four
  // from the runs.
  EXPECT_EQ(session.counts().answers, 5);
}

// Registers 0 and 5 need two requests; the first fails with exception code 4, which the reply
// carries, and the second is never sent.
TEST_F(Session, AWriteStopsAtItsFirstFailure) {
  LineSession session(master, output_settings(16, true));
  session.open("p");
  master.fail_next(Kind::Exception, 1, 4);
  const ModbusReply reply = session.write(Pairs{{0, 1}, {5, 2}});
  EXPECT_EQ(reply.kind, Kind::Exception);
  EXPECT_EQ(reply.modbus_exception, 4);
  EXPECT_EQ(master.requests.size(), 1u);
}

// Writes throw invalid_argument for an input device, and with one register per channel for a level
// above 255 or a register outside the channels. With 16 channels sharing 8 registers, register 8
// is refused and a full 16-bit value is allowed. The refused sessions are never opened, so the
// checks come before any port use, and only the last write reaches the master.
TEST_F(Session, WritesTheCallersRefuseAreRefusedHereToo) {
  LineSettings input = output_settings(16, true);
  input.dmx_output = false;
  LineSession refused(master, input);
  EXPECT_THROW(refused.write(Pairs{{0, 1}}), std::invalid_argument);

  LineSession levels(master, output_settings(16, true));
  EXPECT_THROW(levels.write(Pairs{{0, 256}}), std::invalid_argument);
  EXPECT_THROW(levels.write(Pairs{{16, 1}}), std::invalid_argument);
  EXPECT_THROW(levels.write(Pairs{{-1, 1}}), std::invalid_argument);
  LineSession raw(master, output_settings(16, false));
  raw.open("p");
  EXPECT_THROW(raw.write(Pairs{{8, 1}}), std::invalid_argument);
  EXPECT_EQ(raw.write(Pairs{{7, 65535}}).kind, Kind::Answered);
  EXPECT_EQ(master.requests.size(), 1u);
}

TEST(FindTimeout, TheWireTimeOfOneTryAndTheTurnaround) {
  // A request of 8 bytes and a reply of 7, ten bits a byte without parity.
  EXPECT_EQ(find_timeout_ms({"", 9600, Parity::None, 1}), 16 + kFindTurnaroundMs);
  // Parity adds a bit, giving eleven: 15 bytes of 11 bits at 1200 baud take 137.5 ms, rounded up
  // to 138. At 9600 with ten bits, 150 bits take 15.6 ms, rounded up to 16.
  EXPECT_EQ(find_timeout_ms({"", 1200, Parity::Even, 1}), 138 + kFindTurnaroundMs);
  // A second stop bit also makes eleven bits: 165 bits at 115200 take about 1.4 ms, rounded up to
  // 2.
  EXPECT_EQ(find_timeout_ms({"", 115200, Parity::None, 2}), 2 + kFindTurnaroundMs);
}

// find runs find_device on /dev/ttyS0 with the fixture's settings and records every progress
// report; by default it is never cancelled.
class Find : public testing::Test {
protected:
  std::vector<FoundDevice> find(std::function<bool()> cancelled = [] { return false; }) {
    return find_device(
        master, settings, "/dev/ttyS0", [&](const FindProgress& p) { progress.push_back(p); }, cancelled);
  }
  LineSettings settings = output_settings(512, true);
  FakeModbusMaster master;
  std::vector<FindProgress> progress;
};

// Slaves 1 to 200 are asked in turn, each with a one-register read of holding register 0 and the
// find timeout. The search stops at the first device found and closes the port. total is 247
// addresses plus 24 lines, less the configured one already covered, so 247 + 8 * 3 - 1 = 270,
// while tried counts the earlier tries.
TEST_F(Find, EveryAddressAtTheConfiguredLineFirst) {
  master.slaves[200];
  const std::vector<FoundDevice> found = find();
  const SerialLine line{"/dev/ttyS0", 19200, Parity::Even, 1};
  EXPECT_EQ(found, (std::vector<FoundDevice>{{line, 200}}));
  ASSERT_EQ(master.requests.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(master.requests[i].slave, i + 1);
    EXPECT_EQ(master.requests[i].function, ModbusFunction::ReadHoldingRegisters);
    EXPECT_EQ(master.requests[i].first, 0);
    EXPECT_EQ(master.requests[i].count, 1);
    EXPECT_EQ(master.requests[i].timeout_ms, find_timeout_ms(line));
  }
  EXPECT_EQ(master.opened_lines, std::vector<SerialLine>{line});
  ASSERT_EQ(progress.size(), 200u);
  EXPECT_EQ(progress.back().tried, 199);
  EXPECT_EQ(progress.back().slave, 200);
  EXPECT_EQ(progress.back().total, 247 + 8 * 3 - 1);
  EXPECT_FALSE(master.is_open);
}

// Slave 10 answers only on 2400 baud, odd parity and one stop bit, so all 247 addresses fail on
// the configured line before rates are tried at address 10.
TEST_F(Find, ThenEveryRateAndParityAtTheConfiguredAddress) {
  master.slaves[10];
  master.answers_on = SerialLine{"", 2400, Parity::Odd, 1};
  settings.line.stop_bits = 2;
  settings.line.parity = Parity::None;
  const std::vector<FoundDevice> found = find();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], (FoundDevice{{"/dev/ttyS0", 2400, Parity::Odd, 1}, 10}));
  // 1200 with three parities, then 2400 none and odd.
  EXPECT_EQ(master.requests.size(), 247u + 5u);
  EXPECT_EQ(master.requests.back().timeout_ms, find_timeout_ms(found[0].line));
  // The second line opened is 1200 baud with no parity, keeping the configured two stop bits.
  EXPECT_EQ(master.opened_lines.at(1), (SerialLine{"/dev/ttyS0", 1200, Parity::None, 2}));
}

// An exception reply still shows that a device is at that address.
TEST_F(Find, AnExceptionReplyIsADeviceThere) {
  master.fail_slave(33, Kind::Exception, 2);
  EXPECT_EQ(find().at(0).slave, 33);
}

// With nothing answering, each address is tried once on the configured line and each of the other
// 23 lines once at the configured address. A line with parity always has one stop bit, and the
// configured 19200 even line is opened only once, for the address scan.
TEST_F(Find, NothingAnsweringTriesEachPlaceOnceSkippingTheConfiguredLine) {
  EXPECT_TRUE(find().empty());
  EXPECT_EQ(master.requests.size(), 247u + 23u);
  EXPECT_EQ(progress.size(), 247u + 23u);
  std::vector<std::pair<std::uint32_t, Parity>> lines;
  for (const SerialLine& l : master.opened_lines) {
    EXPECT_TRUE(l.parity == Parity::None || l.stop_bits == 1);
    lines.emplace_back(l.baud, l.parity);
  }
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::make_pair(19200u, Parity::Even)), 1);
  EXPECT_EQ(lines.size(), 24u);
  EXPECT_FALSE(master.is_open);
}

// The cancel check turns true once three progress reports exist, and no request follows the third.
TEST_F(Find, CancelEndsItWithinOneTry) {
  EXPECT_TRUE(find([&] { return progress.size() >= 3; }).empty());
  EXPECT_EQ(master.requests.size(), 3u);
}

// The open failure reaches the caller before any request is sent.
TEST_F(Find, APortThatCantBeOpenedSaysWhy) {
  master.open_failure =
      SerialPortFailure(SerialPortFailure::Kind::NoPermission, "Permission denied", "dialout");
  EXPECT_THROW(find(), SerialPortFailure);
  EXPECT_TRUE(master.requests.empty());
}

} // namespace
} // namespace lw
