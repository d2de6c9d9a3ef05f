#pragma once
#include <cstddef>
#include <string>

namespace lw {

// Who a configuration's commissioning sheet names: where the device stands,
// for whom, and who put it to work. Kept beside the configuration's files as
// handover.xml, one of its own files.
struct Handover {
  std::string site;
  std::string customer;
  std::string engineer;
  bool operator==(const Handover&) const = default;
};

// The most characters each of them keeps: a line of the sheet's head.
inline constexpr std::size_t kHandoverFieldChars = 120;

// The text as the file keeps it: one line of at most kHandoverFieldChars
// characters, control characters and bytes that are no UTF-8 shown as '?',
// spaces at either end dropped.
std::string handover_field(std::string_view text);

std::string handover_path(const std::string& conf_dir);

// The file's bytes, and what they say: a field the file lacks is empty, and
// each is made a handover_field. Throws FileError with the parser's or the
// system's text, or when the file is larger than its limit.
std::string handover_xml(const Handover& handover);
Handover parse_handover(std::string_view bytes, const std::string& name);

// The configuration's hand-over, empty without its file. Throws FileError as
// above, and when a link stands in the file's place: it is never read
// through one.
Handover read_handover(const std::string& conf_dir);

// Writes the file atomically, never through a link (one in its place is
// refused). Throws FileError with the system's text.
void save_handover(const std::string& conf_dir, const Handover& handover);

} // namespace lw
