#pragma once
// What opening a serial port takes on each system, around libmodbus's own
// open, which leaves refusals, exclusivity and its errors' kinds to us.
// Used by the Modbus master alone.
#include "platform/modbus_rtu.h"

#include <string>

namespace lw::serial {

// Refuses, before anything opens it, a port that is plainly no serial device
// (a regular file, a folder, the terminal the program runs in) or that is not
// there. Throws SerialPortFailure.
void check_port(const std::string& port);

// The name libmodbus is given to open the port.
std::string device_name(const std::string& port);

// Why opening the port just failed, from the system's last error; to be
// called before anything else can change that error.
SerialPortFailure open_failure(const std::string& port);

// Makes the port, just opened as fd, this process's alone, or throws
// SerialPortFailure (Busy) when another process holds it.
void claim(int fd);
// Gives up what claim took, before the port is closed.
void release(int fd);

} // namespace lw::serial
