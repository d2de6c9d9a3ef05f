/*
 * Turns a Handover into the bytes of handover.xml and back, and reads or saves that file in a
 * configuration folder. Both directions walk kFields, which pairs each element name with a member
 * of Handover. Each value passes through handover_field on writing and again on reading, so a
 * hand-edited file still yields trimmed, printable, length-limited lines.
 */
#include "projects/handover_file.h"

#include "core/identity.h"
#include "core/limits.h"
#include "formats/utf8.h"
#include "platform/files.h"
#include "platform/xml.h"

#include <array>

namespace lw {

namespace {
constexpr const char* kRoot = "Handover";

struct FieldName {
  const char* element;
  std::string Handover::*field;
};
constexpr std::array<FieldName, 3> kFields{
    {{"Site", &Handover::site}, {"Customer", &Handover::customer}, {"Engineer", &Handover::engineer}}};

// Trims only spaces and tabs. All blank gives empty; "  ab \t" has first 2 and last 3, giving
// substr(2, 2) = "ab".
std::string trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
} // namespace

std::string handover_field(std::string_view text) {
  // Trimming comes before tabs become spaces and before the cut, so kHandoverFieldChars counts the
  // final text.
  std::string out = trimmed(utf8::printable(text));
  // A tab lines nothing up on one line of a head.
  for (char& c : out)
    if (c == '\t') c = ' ';
  return utf8::cut(out, kHandoverFieldChars);
}

std::string handover_path(const std::string& conf_dir) { return fs::join(conf_dir, kHandoverFile); }

std::string handover_xml(const Handover& handover) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child(kRoot);
  for (const FieldName& f : kFields)
    xml::append_text_element(root, f.element, handover_field(handover.*f.field));
  return xml::to_bytes(doc, kMaxHandoverBytes, std::string(kHandoverFile));
}

Handover parse_handover(std::string_view bytes, const std::string& name) {
  const pugi::xml_document doc = xml::parse_bytes(bytes, name, kMaxHandoverBytes);
  const pugi::xml_node root = xml::child(doc, kRoot);
  Handover out;
  for (const FieldName& f : kFields)
    if (auto text = xml::single_text(xml::child(root, f.element))) out.*f.field = handover_field(*text);
  return out;
}

Handover read_handover(const std::string& conf_dir) {
  const std::string path = handover_path(conf_dir);
  // Only an absent entry reads as an empty hand-over; a link goes on to read_bytes, which refuses
  // it.
  if (fs::entry_kind(path) == fs::EntryKind::None) return {};
  return parse_handover(fs::read_bytes(path, kMaxHandoverBytes, fs::Links::Refuse), path);
}

void save_handover(const std::string& conf_dir, const Handover& handover) {
  fs::atomic_save(handover_path(conf_dir), handover_xml(handover), fs::Links::Refuse);
}

} // namespace lw
