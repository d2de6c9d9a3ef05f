#pragma once
#include "args.h"
#include "line/line_settings.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lw::cli {

// What `line` was asked on its command line, or why it can't be: a usage
// error's words.
using Refusal = std::string;

// --baud, --parity, --stop and --slave over the configuration's settings.
std::variant<LineOverrides, Refusal> line_overrides(const Parsed& args);

// The register and value pairs of `write CH=VALUE... rN=VALUE...`: a
// channel's level where each has its register, a register's raw value by
// its number from 0 whatever the map.
std::variant<std::vector<std::pair<int, std::uint16_t>>, Refusal>
write_values(const std::vector<std::string>& words, const LineSettings& settings);

} // namespace lw::cli
