/*
 * Judges whether one file of a configuration, by its place, holds what its reader would accept,
 * returning the reason or nullopt. The known XML files must pass the XML byte check under their
 * own limit and then parse fully. Images must have the image size and a matching checksum. The two
 * logs are held only to a size limit, and any other place passes.
 */
#include "projects/readable_file.h"

#include "core/identity.h"
#include "core/limits.h"
#include "formats/errors.h"
#include "image/image_layout.h"
#include "platform/files.h"
#include "platform/xml.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace lw {

namespace {
struct XmlFile {
  std::string_view place;
  std::size_t max_bytes; // as its reader takes it
};

// The access files are only ever copied, as large as any copied file.
constexpr std::array kXmlFiles = {
    XmlFile{kParGenFile, kMaxParGenBytes}, XmlFile{kDmxDefaultFile, kMaxDmxDefaultBytes},
    XmlFile{kModbusTcpmAccessFile, kMaxCopiedBytes}, XmlFile{kModbusMAccessFile, kMaxCopiedBytes},
    XmlFile{kHandoverFile, kMaxHandoverBytes}};

bool is_image(const std::string& place) {
  // Places are compared as joined path strings, so only files directly inside bin/sent count as
  // sent images.
  return place == fs::join(kBinFolder, kBankFile) || place == fs::join(kBinFolder, kLastSentFile) ||
         fs::parent_folder(place) == fs::join(kBinFolder, kSentFolder);
}

std::optional<std::string> image_fault(std::string_view bytes) {
  // Size is checked first, so the checksum read below stays within the bytes.
  if (bytes.size() != image::kImageSize)
    return "is " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(image::kImageSize) +
           " of a parameter image";
  const auto* image = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::uint32_t stored = image::read_le(image + image::kChecksumOffset, 4);
  std::uint32_t computed = image::checksum(image);
  if (stored != computed)
    return "holds the checksum " + image::hex32(stored) + " where its bytes give " + image::hex32(computed);
  return std::nullopt;
}
} // namespace

std::optional<std::string> unreadable_reason(const ConfigurationFile& file) {
  for (const XmlFile& xml_file : kXmlFiles) {
    if (file.place != xml_file.place) continue;
    // The cheaper byte check runs before the full parse.
    if (auto why = xml::unreadable_reason(file.bytes, xml_file.max_bytes)) return "can't be read: " + *why;
    try {
      (void)xml::parse_bytes(file.bytes, file.place, xml_file.max_bytes);
    } catch (const FileError& e) {
      // A parse failure becomes text, so a caller gets a reason rather than an exception.
      return "can't be read: " + std::string(e.what());
    }
    return std::nullopt;
  }
  if (is_image(file.place)) return image_fault(file.bytes);
  if ((file.place == kUpdateLogFile || file.place == kLineLogFile) && file.bytes.size() > kMaxUpdateLogBytes)
    return "is larger than the limit of " + fs::limit_text(kMaxUpdateLogBytes) + " for a log";
  return std::nullopt;
}

} // namespace lw
