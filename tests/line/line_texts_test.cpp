/*
 * Checks the English texts shown for port-opening failures, Modbus exception codes and each way a
 * request can end. Every test uses a TextTable filled with the English strings. The system's own
 * message, where there is one, follows after a colon.
 */
#include "line/line_texts.h"

#include "core/text_table.h"

#include <gtest/gtest.h>

namespace lw {
namespace {

using Kind = ModbusReply::Kind;

class LineTexts : public testing::Test {
protected:
  // Each test starts from a freshly filled table, so no text changed by one test can reach
  // another.
  void SetUp() override { texts.Fill_English_Texts(); }
  TextTable texts;
};

TEST_F(LineTexts, APortThatCantBeOpenedWithTheSystemsWords) {
  using F = SerialPortFailure;
  EXPECT_EQ(port_failure_text(F(F::Kind::Missing, "No such file or directory"), texts),
            "The port does not exist: No such file or directory");
  EXPECT_EQ(port_failure_text(F(F::Kind::Busy, "Resource temporarily unavailable"), texts),
            "The port is in use by another program: Resource temporarily unavailable");
  // When a group is named, the message adds the advice to join that group; without one, as in the
  // next case, it stays short.
  EXPECT_EQ(port_failure_text(F(F::Kind::NoPermission, "Permission denied", "dialout"), texts),
            "No permission to open the port; add the user to the group dialout and log in again: Permission "
            "denied");
  EXPECT_EQ(port_failure_text(F(F::Kind::NoPermission, "Permission denied"), texts),
            "No permission to open the port: Permission denied");
  // The newline and the escape character in the system text each come out as '?', so control codes
  // do not reach the screen.
  EXPECT_EQ(port_failure_text(F(F::Kind::Other, "not a device\n\x1b[2J"), texts),
            "The port can't be opened: not a device??[2J");
}

TEST_F(LineTexts, ExceptionCodesAndTheirMeanings) {
  // Codes 7 and 99 have no name and fall to "Unknown exception", but they still keep their number
  // in front.
  const std::pair<int, const char*> cases[] = {
      {1, "1 Illegal function"},
      {2, "2 Illegal data address"},
      {3, "3 Illegal data value"},
      {4, "4 Slave device failure"},
      {5, "5 Acknowledge"},
      {6, "6 Slave device busy"},
      {8, "8 Memory parity error"},
      {10, "10 Gateway path unavailable"},
      {11, "11 Gateway target device failed to respond"},
      {7, "7 Unknown exception"},
      {99, "99 Unknown exception"},
  };
  for (const auto& [code, text] : cases)
    EXPECT_EQ(exception_text(code, texts), text);
}

TEST_F(LineTexts, EachEndOfARequest) {
  auto reply = [](Kind kind, const std::string& system_text = "", int code = 0) {
    ModbusReply r;
    r.kind = kind;
    r.system_text = system_text;
    r.modbus_exception = code;
    return r;
  };
  EXPECT_EQ(reply_text(reply(Kind::Answered), texts), "The device answered");
  EXPECT_EQ(reply_text(reply(Kind::Timeout, "Connection timed out"), texts),
            "No answer within the time-out: Connection timed out");
  // An exception reply reads as "Exception reply" followed by the code and its name.
  EXPECT_EQ(reply_text(reply(Kind::Exception, "Illegal data address", 2), texts),
            "Exception reply 2 Illegal data address");
  EXPECT_EQ(reply_text(reply(Kind::BadCrc, "Invalid CRC"), texts),
            "A reply came with a wrong CRC: Invalid CRC");
  // A garbled reply carries no system text, so nothing follows the sentence.
  EXPECT_EQ(reply_text(reply(Kind::Garbled), texts), "A reply came that does not answer the request");
}

} // namespace
} // namespace lw
