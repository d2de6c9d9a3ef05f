/*
 * Turns serial port failures, Modbus replies and slave exception codes into sentences in the
 * chosen language, each taken from a TextTable by id. Where the library or system gave its own
 * words, with_system_text appends them after ours on the same line, so the user sees both.
 */
#include "line/line_texts.h"

#include "core/text.h"
#include "core/text_ids.h"
#include "core/text_table.h"
#include "formats/utf8.h"

#include <array>

namespace lw {

namespace {
// Pairs a Modbus exception code with the id of the text that names it.
struct ExceptionMeaning {
  int code;
  int text;
};

// The codes a Modbus slave may answer with, as the protocol names them.
constexpr ExceptionMeaning kExceptionMeanings[] = {
    {1, text_id::kLineIllegalFunction},      {2, text_id::kLineIllegalDataAddress},
    {3, text_id::kLineIllegalDataValue},     {4, text_id::kLineSlaveDeviceFailure},
    {5, text_id::kLineAcknowledge},          {6, text_id::kLineSlaveDeviceBusy},
    {8, text_id::kLineMemoryParityError},    {10, text_id::kLineGatewayPathUnavailable},
    {11, text_id::kLineGatewayTargetSilent},
};

// Ours first, then the system's or the library's own words, on the one line.
std::string with_system_text(const std::string& ours, const std::string& system_text) {
  // With no system text, ours stands alone, with no colon after it.
  if (system_text.empty()) return ours;
  // A text of ours that already ends in a colon gets only a space, so "X:" and "y" read "X: y" and
  // not "X:: y".
  return ours + (ours.ends_with(':') ? " " : ": ") + utf8::printable(system_text);
}
} // namespace

std::string port_failure_text(const SerialPortFailure& failure, const TextTable& texts) {
  using Kind = SerialPortFailure::Kind;
  std::string ours;
  switch (failure.kind) {
  case Kind::Missing: ours = texts.Get(text_id::kLinePortMissing); break;
  case Kind::Busy: ours = texts.Get(text_id::kLinePortBusy); break;
  case Kind::NoPermission:
    // When the group is known it is filled into the text, so the user learns which group gives
    // access; otherwise the plain no-permission text is used.
    ours = failure.group.empty()
               ? texts.Get(text_id::kLinePortNoPermission)
               : fill_places(texts.Get(text_id::kLinePortNoPermissionGroup), std::array{failure.group});
    break;
  case Kind::Other: ours = texts.Get(text_id::kLinePortNotOpened); break;
  }
  // what() is the system text the SerialPortFailure was built with.
  return with_system_text(ours, failure.what());
}

std::string exception_text(int code, const TextTable& texts) {
  // A code not in the table, 7 or 9 for instance, keeps the unknown-exception text; code 2 gives
  // "2 " followed by the illegal-data-address text.
  int meaning = text_id::kLineUnknownException;
  for (const ExceptionMeaning& row : kExceptionMeanings)
    if (row.code == code) meaning = row.text;
  return std::to_string(code) + " " + texts.Get(meaning);
}

std::string reply_text(const ModbusReply& reply, const TextTable& texts) {
  switch (reply.kind) {
  case ModbusReply::Kind::Answered: return texts.Get(text_id::kLineAnswered);
  case ModbusReply::Kind::Timeout:
    return with_system_text(texts.Get(text_id::kLineTimeout), reply.system_text);
  case ModbusReply::Kind::Exception:
    return fill_places(texts.Get(text_id::kLineExceptionReply),
                       std::array{exception_text(reply.modbus_exception, texts)});
  case ModbusReply::Kind::BadCrc: return with_system_text(texts.Get(text_id::kLineBadCrc), reply.system_text);
  case ModbusReply::Kind::Garbled:
    return with_system_text(texts.Get(text_id::kLineGarbled), reply.system_text);
  }
  // Reached only when kind holds a value outside the named cases; it is worded as a garbled reply.
  return with_system_text(texts.Get(text_id::kLineGarbled), reply.system_text);
}

} // namespace lw
