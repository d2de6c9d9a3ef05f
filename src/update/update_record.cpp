/*
 * Records each update attempt in the configuration's folder. It appends a CSV line to the update
 * log and, when the image reached the updater, keeps a copy of that image in the sent folder.
 * Record_Attempt wraps the run so the image is read again from the bank file once it has been
 * written. Record_Update then writes the log line and keeps the image, catching file errors into
 * RecordFailures so that one failure does not stop the other. Outcome and option words are fixed,
 * so the log reads the same in every language.
 */
#include "update/update_record.h"

#include "core/identity.h"
#include "core/limits.h"
#include "formats/csv.h"
#include "formats/errors.h"
#include "formats/sha256.h"
#include "image/compiler.h"
#include "image/descriptor.h"
#include "image/image_layout.h"
#include "params/ip_address.h"
#include "platform/appender.h"
#include "platform/files.h"
#include "update/update_log.h"

#include <array>

namespace lw {

namespace {
using Kind = UpdateOutcome::Kind;

struct OutcomeWord {
  Kind kind;
  std::string_view word;
};

// Stable words for a spreadsheet or a script, never translated.
constexpr std::array<OutcomeWord, kOutcomeKindCount> kOutcomeWords{{
    {Kind::TestFailed, "test failed"},
    {Kind::ImageNotWritten, "image not written"},
    {Kind::UnusableAddress, "unusable address"},
    {Kind::Silent, "device not found"},
    {Kind::NotPermitted, "probe not permitted"},
    {Kind::SendFailed, "probe not sent"},
    {Kind::Cancelled, "cancelled"},
    {Kind::DescriptorNotWritten, "descriptor not written"},
    {Kind::UpdaterNotStarted, "updater could not start"},
    {Kind::UpdaterEnded, "updater ended"},
    {Kind::UpdaterStillRunning, "updater still running after the wait"},
}};
// outcome_word reads the row at the kind's value, so the rows must stay in the enum's order.
static_assert(indexed_by_kind(kOutcomeWords));

// Indexed by option number: 0 is firmware+configuration, 1 firmware, 2 configuration.
constexpr std::string_view kOptionWords[] = {"firmware+configuration", "firmware", "configuration"};

// An image shorter than the parameter block has no checksum to read, so the column is left empty.
std::string checksum_text(const std::string& image) {
  if (image.size() < image::kParamBlockSize) return {};
  return image::hex32(
      image::read_le(reinterpret_cast<const std::uint8_t*>(image.data()) + image::kChecksumOffset, 4));
}
} // namespace

// An option outside the table is written as its number: 7 gives "7".
std::string option_word(int option) {
  if (option >= 0 && static_cast<std::size_t>(option) < std::size(kOptionWords))
    return std::string(kOptionWords[option]);
  return std::to_string(option);
}

std::string update_log_path(const std::string& conf_dir) { return fs::join(conf_dir, kUpdateLogFile); }
std::string sent_folder(const std::string& conf_dir) {
  return fs::join(fs::join(conf_dir, kBinFolder), kSentFolder);
}
std::string last_sent_path(const std::string& conf_dir) {
  return fs::join(fs::join(conf_dir, kBinFolder), kLastSentFile);
}

std::string_view outcome_word(UpdateOutcome::Kind kind) {
  return kOutcomeWords[static_cast<std::size_t>(kind)].word;
}

// The reverse of outcome_word; a word not in the table gives nullopt.
std::optional<UpdateOutcome::Kind> outcome_of_word(std::string_view word) {
  for (const OutcomeWord& row : kOutcomeWords)
    if (row.word == word) return row.kind;
  return std::nullopt;
}

// Nine columns, in the order that update_log_line fills them.
std::string update_log_header() {
  return csv::format_row(
      {"time", "address", "option", "read_back", "checksum", "sha256", "outcome", "exit_status", "detail"});
}

// The address is written in canonical form when it parses, otherwise as given, cut by log_field.
// Checksum and sha256 stay empty without an image, and exit_status is filled only for
// UpdaterEnded.
std::string update_log_line(const UpdateAttempt& attempt, const UpdateOutcome& outcome,
                            const LocalTime& when) {
  const std::string image = attempt.image.value_or("");
  return csv::format_row({iso_8601(when),
                          log_field(canonical_address(attempt.address).value_or(attempt.address)),
                          option_word(attempt.option), attempt.read_back ? "yes" : "no",
                          attempt.image ? checksum_text(image) : "", attempt.image ? sha256_hex(image) : "",
                          std::string(outcome_word(outcome.kind)),
                          outcome.kind == Kind::UpdaterEnded ? std::to_string(outcome.exit_status) : "",
                          log_field(outcome.system_text)});
}

// Any read error, a missing bank file included, gives no image, so the attempt is logged without a
// checksum and no image is kept.
std::optional<std::string> handed_image(const std::string& conf_dir) {
  try {
    return fs::read_bytes(image::bank_file_path(conf_dir), kMaxImageBytes);
  } catch (const FileError&) {
    return std::nullopt;
  }
}

namespace {
// A folder of the record, made when missing. A link in its place would carry
// the record out of the configuration's folder: refused, never followed.
void make_record_folder(const std::string& folder) {
  // Checked before the folder is made and again after, since a link could take the folder's place
  // between the two steps.
  fs::refuse_link("Cannot write", folder);
  // A failed make_dir still counts as success when the folder exists by the time of the second
  // check.
  if (!fs::is_dir(folder) && !fs::make_dir(folder) && !fs::is_dir(folder))
    throw FileError("Cannot write " + folder + ": the folder can't be made");
  fs::refuse_link("Cannot write", folder); // swapped in since
}
} // namespace

bool update_succeeded(const UpdateOutcome& outcome) {
  return outcome.kind == Kind::UpdaterEnded && outcome.exit_status == 0;
}

bool image_handed_over(const UpdateOutcome& outcome) {
  return outcome.kind == Kind::UpdaterEnded || outcome.kind == Kind::UpdaterStillRunning;
}

std::string keep_sent_image(const std::string& conf_dir, const std::string& image, const LocalTime& when,
                            bool succeeded) {
  make_record_folder(fs::join(conf_dir, kBinFolder));
  const std::string folder = sent_folder(conf_dir);
  make_record_folder(folder);
  const std::string stem = fs::join(folder, "bank-" + file_stamp(when));
  std::string path = stem + ".bin";
  // Each failed write tries the next number, so a second image with the same stamp becomes
  // bank-<stamp>-2.bin, then -3.
  for (int n = 2; !fs::write_new(path, image); ++n)
    path = stem + "-" + std::to_string(n) + ".bin";
  // The last-sent file is replaced only when told the update succeeded, so it holds the image the
  // device last took.
  if (succeeded) fs::atomic_save(last_sent_path(conf_dir), image, fs::Links::Refuse);
  return path;
}

RecordFailures Record_Update(const UpdateAttempt& attempt, const UpdateOutcome& outcome,
                             RecordPorts& record) {
  RecordFailures failures;
  // No configuration open, no record of it: its place would be the root.
  if (attempt.conf_dir.empty()) return failures;
  // One time stamps both the log line and the kept file's name.
  const LocalTime when = record.wall.local_now();
  try {
    record.log.append_line(update_log_path(attempt.conf_dir), update_log_header(),
                           update_log_line(attempt, outcome, when));
  } catch (const FileError& e) {
    // A failed log line still lets the image be kept; the caller gets each error separately.
    failures.log = e.what();
  }
  // Only when the updater ran or is still running and an image was read.
  if (image_handed_over(outcome) && attempt.image) {
    try {
      // Firmware alone leaves the device's parameters as they were: the image
      // handed over is kept, but it is not what the device now holds.
      const bool parameters_sent = attempt.option != image::kFirmwareOnly;
      keep_sent_image(attempt.conf_dir, *attempt.image, when, update_succeeded(outcome) && parameters_sent);
    } catch (const FileError& e) {
      failures.kept = e.what();
    }
  }
  return failures;
}

RecordedUpdate Record_Attempt(UpdateAttempt attempt, bool image_ready, const UpdatePorts& ports,
                              RecordPorts& record,
                              const std::function<UpdateOutcome(const UpdatePorts&)>& run) {
  // Reads the bank file now if it is already written; otherwise it is read when the run reports
  // ImageWritten.
  if (image_ready) attempt.image = handed_image(attempt.conf_dir);
  UpdatePorts watched = ports;
  // Captures attempt by reference, so the image read during the run is the one Record_Update sees.
  // The caller's progress is still called for every step.
  watched.progress = [&](UpdateStep step) {
    if (step == UpdateStep::ImageWritten) attempt.image = handed_image(attempt.conf_dir);
    ports.progress(step);
  };
  UpdateOutcome outcome = run(watched);
  return {outcome, Record_Update(attempt, outcome, record)};
}

} // namespace lw
