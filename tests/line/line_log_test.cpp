/*
 * Tests the line log, a CSV file in a given directory with one row per line test: time, port,
 * settings, action, detail and result. append_line_log writes rows through an appender below a
 * header row, quoting fields as CSV needs. last_successful_test reads the file back to find the
 * latest answered row. result_word, find_result_word and the detail helpers build the result and
 * detail texts from replies and found devices.
 */
#include "line/line_log.h"

#include "fakes.h"
#include "formats/errors.h"
#include "platform/files.h"
#include "temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace lw {
namespace {

using Kind = ModbusReply::Kind;
// The header row each log begins with, ending in CRLF like every row after it.
const std::string kHeader = "time,port,settings,action,detail,result\r\n";

// Builds a read entry whose fixed settings text holds a comma, so every row must quote that field.
LineLogEntry entry(const std::string& time, const std::string& result, const std::string& detail = "03") {
  return {time, "/dev/ttyUSB0", "9600 8N1, slave 10", kReadAction, detail, result};
}

// The second result holds a comma, quotes and a CRLF, so it is quoted with its inner quotes
// doubled and the line break kept inside the quotes. The header appears only once, before the
// first row.
TEST(LineLog, EachTestALineBelowAHeader) {
  test::TempDir dir;
  test::FakeAppender appender;
  append_line_log(appender, dir.path(), entry("2026-03-01T14:05:09+01:00", "answered", "03 r0-r1: 0 255"));
  append_line_log(appender, dir.path(), entry("2026-03-01T14:06:00+01:00", "port: busy: a, \"b\"\r\nc"));
  EXPECT_EQ(appender.asked.at(0).path, line_log_path(dir.path()));
  EXPECT_EQ(
      test::read_file(line_log_path(dir.path())),
      kHeader +
          "2026-03-01T14:05:09+01:00,/dev/ttyUSB0,\"9600 8N1, slave 10\",read,03 r0-r1: 0 255,answered\r\n"
          "2026-03-01T14:06:00+01:00,/dev/ttyUSB0,\"9600 8N1, slave 10\",read,03,\"port: busy: a, "
          "\"\"b\"\"\r\nc\"\r\n");
}

// Control characters in the port, here an escape and a line feed, each become a question mark, so
// a typed port cannot break the row.
TEST(LineLog, APortTypedWithControlsIsLoggedPrintable) {
  test::TempDir dir;
  test::FakeAppender appender;
  LineLogEntry typed = entry("t", "port: missing: No such file or directory");
  typed.port = "/dev/\x1B[31mtty\nUSB0";
  append_line_log(appender, dir.path(), typed);
  EXPECT_EQ(test::read_file(line_log_path(dir.path())),
            kHeader + "t,/dev/?[31mtty?USB0,\"9600 8N1, slave 10\",read,03,port: missing: No such file or "
                      "directory\r\n");
}

// A directory with no log gives nullopt. The 200 failed rows after the answered one check that the
// search reaches far back, and the quoted detail with a line break must parse back into one field;
// here the real FileAppender writes the file.
TEST(LineLog, TheLastTestThatGotAnAnswerEvenFarBack) {
  test::TempDir dir;
  EXPECT_EQ(last_successful_test(dir.path()), std::nullopt);
  FileAppender file;
  append_line_log(file, dir.path(), entry("first", "answered"));
  append_line_log(file, dir.path(), entry("second", "answered", "a \"quoted\"\nline"));
  for (int i = 0; i < 200; ++i)
    append_line_log(file, dir.path(), entry("later", i % 2 ? "timeout" : "exception 2"));
  EXPECT_EQ(last_successful_test(dir.path()), entry("second", "answered", "a \"quoted\"\nline"));

  // A log whose rows all failed gives nullopt, just as no log does.
  test::TempDir none;
  for (int i = 0; i < 40; ++i)
    append_line_log(file, none.path(), entry("t", "bad CRC"));
  EXPECT_EQ(last_successful_test(none.path()), std::nullopt);
}

// A quoted field that never closes makes the log unreadable, and last_successful_test throws
// FileError instead of guessing.
TEST(LineLog, ALogThatCantBeReadSaysWhy) {
  test::TempDir dir;
  test::write_file(line_log_path(dir.path()), kHeader + "t,p,s,read,d,\"answered\r\n");
  EXPECT_THROW(last_successful_test(dir.path()), FileError);
#ifndef _WIN32
  // Outside Windows, a log path that is a symbolic link is refused with FileError even when its
  // target is a well-formed log.
  test::TempDir linked;
  test::write_file(dir.file("elsewhere.csv"), kHeader + "t,p,s,read,d,answered\r\n");
  std::filesystem::create_symlink(test::fs_path(dir.file("elsewhere.csv")),
                                  test::fs_path(line_log_path(linked.path())));
  EXPECT_THROW(last_successful_test(linked.path()), FileError);
#endif
}

// An exception reply carries its code in the word; a port failure gives its kind and the system's
// message but leaves out the extra group name.
TEST(LineLog, WordsForHowATestEnded) {
  auto reply = [](Kind kind, int code = 0) {
    ModbusReply r;
    r.kind = kind;
    r.modbus_exception = code;
    return r;
  };
  EXPECT_EQ(result_word(reply(Kind::Answered)), "answered");
  EXPECT_EQ(result_word(reply(Kind::Timeout)), "timeout");
  EXPECT_EQ(result_word(reply(Kind::Exception, 2)), "exception 2");
  EXPECT_EQ(result_word(reply(Kind::BadCrc)), "bad CRC");
  EXPECT_EQ(result_word(reply(Kind::Garbled)), "bad reply");
  EXPECT_EQ(
      result_word(SerialPortFailure(SerialPortFailure::Kind::NoPermission, "Permission denied", "dialout")),
      "port: no permission: Permission denied");
  // With nothing found, the cancel flag alone picks between cancelled and nothing answered.
  EXPECT_EQ(find_result_word({}, true), "cancelled");
  EXPECT_EQ(find_result_word({}, false), "nothing answered");
  const std::vector<FoundDevice> found{{{"p", 2400, Parity::Odd, 1}, 3}};
  EXPECT_EQ(find_result_word(found, false), "answered");
  // The found line reads as rate, then 8 data bits, the parity letter and the stop bits, followed
  // by the slave.
  EXPECT_EQ(find_detail(found), "found 2400 8O1, slave 3");
  ModbusReply read = reply(Kind::Answered);
  read.registers = {0, 255, 7};
  // The detail starts with the function code in two digits, then the register span and values; a
  // timeout has no values, so only the code remains.
  EXPECT_EQ(read_detail(ModbusFunction::ReadInputRegisters, read), "04 r0-r2: 0 255 7");
  EXPECT_EQ(read_detail(ModbusFunction::ReadHoldingRegisters, reply(Kind::Timeout)), "03");
  const std::vector<std::pair<int, std::uint16_t>> one{{4, 200}}, two{{4, 1}, {5, 2}};
  // One pair is written with function 06 and several with 16, each shown as r<register>=<value>.
  EXPECT_EQ(write_detail(one), "06 r4=200");
  EXPECT_EQ(write_detail(two), "16 r4=1 r5=2");
}

} // namespace
} // namespace lw
