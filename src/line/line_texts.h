#pragma once
#include "platform/modbus_rtu.h"

#include <string>

namespace lw {

class TextTable;

// Every failure in plain words, in the chosen language.
std::string port_failure_text(const SerialPortFailure& failure, const TextTable& texts);
std::string reply_text(const ModbusReply& reply, const TextTable& texts);
// "2 Illegal data address".
std::string exception_text(int code, const TextTable& texts);

} // namespace lw
