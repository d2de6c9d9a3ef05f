/*
 * Packs a configuration folder and its history into a zip whose entries all sit under one top
 * folder named after the configuration, and reads such a zip back into the same shape.
 * gather_configuration collects the files and write_configuration_archive checks the entry count,
 * the sizes and readability against the limits that reading applies, so that an export can be
 * imported again. read_configuration_archive accepts only the folders and files a configuration
 * has, and import_configuration hands the result to place_configuration.
 */
#include "projects/configuration_archive.h"

#include "core/identity.h"
#include "core/limits.h"
#include "core/portable_name.h"
#include "formats/errors.h"
#include "formats/utf8.h"
#include "platform/files.h"
#include "platform/zip_archive.h"
#include "projects/output_guard.h"
#include "projects/readable_file.h"

#include <algorithm>
#include <iterator>

namespace lw {

namespace {
// One set of limits serves zip::read and the size checks on writing, so an archive that passes one
// passes the other.
constexpr zip::Limits kLimits{kMaxArchiveFileBytes, kMaxArchiveEntries, kMaxArchiveEntryBytes,
                              kMaxArchiveBytes};

// Places are joined with the system's separator; a zip always says "/".
std::string with_separator(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}
// Where the system separator is already '/', both conversions change nothing.
std::string entry_name(const std::string& place) { return with_separator(place, fs::kSeparator, '/'); }
std::string place_of(const std::string& entry) { return with_separator(entry, '/', fs::kSeparator); }

// Built once with '/', whatever the system, because it is compared with zip entry names.
const std::string& sent_entry() {
  static const std::string sent = std::string(kBinFolder) + "/" + std::string(kSentFolder);
  return sent;
}

// The folders a configuration's files stand in, inside its own.
bool is_configuration_folder(const std::string& entry) {
  // The entry here is relative to the top folder, which the caller skips on its own.
  return entry == kBinFolder || entry == sent_entry();
}

// The list is rebuilt on each call: the configuration's places plus both logs and the last-sent
// image, compared after turning the entry back into a place.
bool is_configuration_file(const std::string& entry) {
  auto places = configuration_places();
  places.push_back(std::string(kUpdateLogFile));
  places.push_back(std::string(kLineLogFile));
  places.push_back(fs::join(kBinFolder, kLastSentFile));
  if (std::ranges::find(places, place_of(entry)) != places.end()) return true;
  // Each image sent, under the name it was kept by.
  const std::string sent = sent_entry() + "/";
  // Anything under bin/sent/ counts only when what follows the prefix passes is_portable_name.
  return entry.starts_with(sent) && is_portable_name(std::string_view(entry).substr(sent.size()));
}

[[noreturn]] void refuse(const std::string& zip_path, const std::string& entry, const std::string& why) {
  // The entry name goes through utf8::printable, so bytes from the zip are not put raw into the
  // message.
  throw FileError("Cannot read " + zip_path + ": entry \"" + utf8::printable(entry) + "\" " + why);
}
} // namespace

ArchivedConfiguration gather_configuration(const std::string& conf_dir) {
  // Stripping trailing separators lets file_name give the folder's own name: "projects/A/" gives
  // "A".
  const std::string source = fs::without_trailing_separators(conf_dir);
  ArchivedConfiguration out{fs::file_name(source), read_configuration(source)};
  // History files are appended after the configuration's own files.
  ConfigurationFiles history = read_history(source);
  out.files.insert(out.files.end(), std::make_move_iterator(history.begin()),
                   std::make_move_iterator(history.end()));
  return out;
}

void write_configuration_archive(const ArchivedConfiguration& configuration, const std::string& zip_path) {
  if (auto refusal = output_refusal(zip_path)) throw FileError(*refusal);
  const std::string& top = configuration.name;
  // The top folder and bin are always written as folder entries, even when empty.
  zip::Entries entries{{top, {}, true}, {top + "/" + std::string(kBinFolder), {}, true}};
  // The bin/sent folder entry is added only when some file lies under it.
  if (std::ranges::any_of(configuration.files, [](const ConfigurationFile& f) {
        return entry_name(f.place).starts_with(sent_entry() + "/");
      }))
    entries.push_back({top + "/" + sent_entry(), {}, true});
  for (const ConfigurationFile& file : configuration.files)
    entries.push_back({top + "/" + entry_name(file.place), file.bytes, false});
  // A zip that import would refuse is no backup: refused here instead.
  auto refused = [&](const std::string& why) { throw FileError("Cannot write " + zip_path + ": " + why); };
  // The count includes the folder entries: two or three, plus one per file.
  if (entries.size() > kLimits.entries)
    refused("the configuration holds " + std::to_string(entries.size()) +
            " files and folders, more than the " + std::to_string(kLimits.entries) + " an import takes");
  std::size_t total = 0;
  for (const zip::Entry& entry : entries) {
    // The MiB figures shown are rounded down by the shift.
    if (entry.bytes.size() > kLimits.entry_bytes)
      refused(entry.name + " is larger than the " + std::to_string(kLimits.entry_bytes >> 20) +
              " MiB an import takes for one file");
    total += entry.bytes.size();
  }
  if (total > kLimits.total_bytes)
    refused("the configuration's files are larger than the " + std::to_string(kLimits.total_bytes >> 20) +
            " MiB an import takes in all");
  // Readability is checked only after all size checks have passed.
  for (const ConfigurationFile& file : configuration.files)
    if (auto why = unreadable_reason(file)) refused(file.place + " " + *why + ", which an import refuses");
  // Reached only when every check above has passed.
  zip::write(zip_path, entries);
}

void export_configuration(const std::string& conf_dir, const std::string& zip_path) {
  write_configuration_archive(gather_configuration(conf_dir), zip_path);
}

ArchivedConfiguration read_configuration_archive(const std::string& zip_path) {
  zip::Entries entries = zip::read(zip_path, kLimits);
  // An archive with no entries has no top folder to take a name from.
  if (entries.empty()) throw FileError("Cannot read " + zip_path + ": the archive is empty");
  ArchivedConfiguration out;
  // One folder holds it all; its name is the configuration's.
  const std::string& first = entries.front().name;
  // The name runs up to the first '/', or is the whole entry name if there is none:
  // "Line3/ParGen.xml" gives "Line3".
  out.name = first.substr(0, first.find('/'));
  const std::string inside = out.name + "/";
  for (zip::Entry& entry : entries) {
    // Only the top folder's own entry is skipped; a file with that name goes on to the check
    // below.
    if (entry.name == out.name && entry.folder) continue;
    if (entry.name.find('/') == std::string::npos)
      refuse(zip_path, entry.name, "is outside a configuration's folder");
    if (!entry.name.starts_with(inside)) refuse(zip_path, entry.name, "is outside the folder " + out.name);
    std::string rest = entry.name.substr(inside.size());
    // Folder entries are checked against the allowed folders, file entries against the allowed
    // files.
    if (entry.folder ? !is_configuration_folder(rest) : !is_configuration_file(rest))
      refuse(zip_path, entry.name, "is not a file of a configuration");
    // Folder entries give no file, since the places imply their folders; the bytes are moved out
    // of the entry.
    if (!entry.folder) out.files.push_back({place_of(rest), std::move(entry.bytes)});
  }
  // What comes in is read back by the program later: a file it can't read
  // would make a configuration that can't be checked, copied or exported.
  for (const ConfigurationFile& file : out.files)
    if (auto why = unreadable_reason(file)) refuse(zip_path, out.name + "/" + entry_name(file.place), *why);
  return out;
}

std::optional<NameRefusal> import_configuration(const std::string& zip_path, const std::string& projects_dir,
                                                const std::string& name) {
  ArchivedConfiguration archived = read_configuration_archive(zip_path);
  // An empty name takes the one read from the zip's top folder.
  return place_configuration(projects_dir, name.empty() ? archived.name : name, archived.files);
}

} // namespace lw
