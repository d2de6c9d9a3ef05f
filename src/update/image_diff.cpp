/*
 * Compares two device images and reports their differences in the user's terms. A table of
 * readable fields decodes each setting from the image bytes, and diff_images compares those
 * decoded values. Each changed field marks the bits it claims as explained. add_unexplained then
 * reports any other differing bits by layout offset, along with the checksum. Last, every changed
 * DMX channel byte is listed. diff_text and diff_json render the result as translated lines or as
 * JSON.
 */
#include "update/image_diff.h"

#include "core/text.h"
#include "core/text_ids.h"
#include "formats/json.h"
#include "formats/utf8.h"
#include "params/par_gen.h"

#include <array>
#include <cstdio>

namespace lw {

namespace {
using image::read_le;

ShownValue number(std::uint32_t v) { return {std::to_string(v)}; }

// The caption of the index-th choice that the editor lists for this element.
ShownValue item(const char* element, std::size_t index) {
  return {std::string(par_gen_field(element).items[index])};
}

// A byte the device reads as one of the editor's choices, by the byte's
// value; anything else is shown as the number it is.
ShownValue choice_of(const char* element, std::uint32_t v, std::initializer_list<std::uint32_t> values) {
  // The position of v in values picks the choice. With parity values {0, 1, 2}, a byte of 2 gives
  // the third item, while a byte of 5 is shown as "5".
  std::size_t index = 0;
  for (std::uint32_t known : values) {
    if (known == v) return item(element, index);
    ++index;
  }
  return number(v);
}

// Carries only a catalogue index, no text, so shown_text translates it when it is shown.
ShownValue flag(bool on) { return {{}, on ? text_id::kFlagOn : text_id::kFlagOff}; }

ShownValue dotted(const std::uint8_t* p) {
  return {std::to_string(p[0]) + "." + std::to_string(p[1]) + "." + std::to_string(p[2]) + "." +
          std::to_string(p[3])};
}

using Decode = ShownValue (*)(const std::uint8_t* image);

// Bytes of the image a field is read from, and the bits of each it uses.
struct Claim {
  std::size_t offset;
  std::size_t bytes;
  // The bits of each byte that the field reads. A field that reads one bit leaves the byte's other
  // bits for add_unexplained to report.
  std::uint8_t mask = 0xFF;
};

// A field of the editor, by its element in ParGen.xml (which gives its label
// and choices), read back from the image as the compiler writes it.
struct Readable {
  const char* element;
  // Decodes from the whole image, so two images are compared by what they show rather than by
  // their bytes.
  Decode decode;
  Claim claim;
};

namespace at = image::at;
// A two-byte little-endian count. DMX_DMX shows its first choice for a nonzero count and its
// second for zero.
std::uint32_t input_channels(const std::uint8_t* b) { return read_le(b + at::dmx_input_channels, 2); }

// Changed fields are listed in this table's order. Both DMX rows claim the same four bytes, so a
// change there counts as explained when either row's shown value changes.
const Readable kReadable[] = {
    {"DMX_DMX",
     [](const std::uint8_t* b) { return item("DMX_DMX", input_channels(b) != 0 ? 0 : 1); },
     {at::dmx_input_channels, 4}},
    {"DMX_Num_Channels",
     [](const std::uint8_t* b) { return number(image::dmx_channel_count(b)); },
     {at::dmx_input_channels, 4}},
    {"DMX_END_LINE_RES",
     [](const std::uint8_t* b) { return flag(b[at::dmx_line] & 0x80); },
     {at::dmx_line, 1, 0x80}},
    {"MODBUS_SLAVE_SERIAL",
     [](const std::uint8_t* b) {
       // A byte of 1 shows the first choice and 0 shows the second, the reverse of the list's own
       // order.
       return choice_of("MODBUS_SLAVE_SERIAL", b[at::serial_interface], {1, 0});
     },
     {at::serial_interface, 1}},
    {"MODBUS_SLAVE_BAUDRATE",
     [](const std::uint8_t* b) { return number(read_le(b + at::baud_rate, 4)); },
     {at::baud_rate, 4}},
    {"MODBUS_SLAVE_PARITY",
     [](const std::uint8_t* b) {
       return choice_of("MODBUS_SLAVE_PARITY", b[at::parity], {0, 1, 2});
     },
     {at::parity, 1}},
    {"MODBUS_SLAVE_STOPBITS",
     [](const std::uint8_t* b) {
       // Byte 0 is the first choice and 2 the second; a byte of 1 is shown as its number.
       return choice_of("MODBUS_SLAVE_STOPBITS", b[at::stop_bits], {0, 2});
     },
     {at::stop_bits, 1}},
    {"MODBUS_SLAVE_IDDEVICE",
     [](const std::uint8_t* b) { return number(read_le(b + at::modbus_address, 4)); },
     {at::modbus_address, 4}},
    {"MODBUS_SLAVE_DMX_MAP",
     [](const std::uint8_t* b) { return flag(b[at::dmx_mapping] & 0x01); },
     {at::dmx_mapping, 1, 0x01}},
    {"Ethernet_IP1", [](const std::uint8_t* b) { return dotted(b + at::ip_address); }, {at::ip_address, 4}},
    {"Ethernet_SM1", [](const std::uint8_t* b) { return dotted(b + at::subnet_mask); }, {at::subnet_mask, 4}},
    // A gateway left off is written as 255.255.255.255, which the device
    // reads as no gateway.
    {"Ethernet_EN_GAT",
     [](const std::uint8_t* b) {
       // Four bytes of 0xFF read as 0xFFFFFFFF whichever byte order read_le uses.
       return read_le(b + at::gateway, 4) == 0xFFFFFFFF ? flag(false) : dotted(b + at::gateway);
     },
     {at::gateway, 4}},
};

// At least three uppercase hex digits: offset 26 gives "0x01A".
std::string offset_name(std::size_t offset) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%03zX", offset);
  return buf;
}

// The bits of the parameter block that differ and no listed field explains,
// as changes of the layout's own fields (or of the gap's bytes).
void add_unexplained(const std::uint8_t* a, const std::uint8_t* b,
                     const std::array<std::uint8_t, 2048>& explained, ImageDiff& diff) {
  // A byte counts only when a differing bit lies outside the claimed mask. With 0x80 claimed, a
  // change from 0x80 to 0x81 still differs in bit 0x01.
  auto differs = [&](std::size_t offset, std::size_t bytes) {
    for (std::size_t i = offset; i < offset + bytes; ++i)
      if ((a[i] ^ b[i]) & ~explained[i]) return true;
    return false;
  };
  // A layout row holds count entries of width bytes each, and entry i starts at offset + i *
  // width. For offset 0x40, width 2 and i = 3 that is 0x46. Each differing entry is reported once,
  // with its whole value before and after.
  for (const auto& row : image::kLayout)
    for (std::size_t i = 0; i < row.count; ++i) {
      std::size_t offset = row.offset + i * row.width;
      if (!differs(offset, row.width)) continue;
      // The layout's names are the program's own; the user sees the place.
      diff.fields.push_back({text_id::kNone, offset_name(offset), number(read_le(a + offset, row.width)),
                             number(read_le(b + offset, row.width))});
    }
  // Bytes of the gap are reported one at a time, each under its own offset.
  for (std::size_t offset = image::kGapOffset; offset < image::kGapOffset + image::kGapSize; ++offset)
    if (differs(offset, 1))
      diff.fields.push_back({text_id::kNone, offset_name(offset), number(a[offset]), number(b[offset])});
  // The checksum is reported under its own catalogue label, in hex, rather than as a number.
  if (differs(image::kChecksumOffset, 4))
    diff.fields.push_back({text_id::kPreviewChecksum,
                           {},
                           {image::hex32(read_le(a + image::kChecksumOffset, 4))},
                           {image::hex32(read_le(b + image::kChecksumOffset, 4))}});
}

// A readable field is named by its translated label without the access key; an unexplained one by
// its offset.
std::string field_name(const FieldChange& c, const TextTable& texts) {
  return c.label != text_id::kNone ? without_access_key(texts.Get(c.label)) : c.name;
}

std::string channel_name(const ChannelChange& c, const TextTable& texts) {
  std::string out = texts.Get(text_id::kPreviewChannel) + " " + std::to_string(c.channel);
  // A mnemonic comes from a file edited by hand: it must neither break the
  // line nor reach a terminal as an escape sequence.
  if (!c.mnemonic.empty()) out += " (" + utf8::printable(c.mnemonic) + ")";
  return out;
}
} // namespace

// Returns a reference into either the table or v, so the result lives only as long as both do.
const std::string& shown_text(const ShownValue& v, const TextTable& texts) {
  return v.text_index != text_id::kNone ? texts.Get(v.text_index) : v.text;
}

std::vector<ImageField> image_fields(const image::Image& image) {
  std::vector<ImageField> fields;
  for (const Readable& field : kReadable)
    fields.push_back({par_gen_field(field.element).view.label, field.decode(image.data())});
  return fields;
}

ImageDiff diff_images(const image::Image& before, const image::Image& after, const DMX_Def_Table* table) {
  ImageDiff diff;
  const std::uint8_t* a = before.data();
  const std::uint8_t* b = after.data();
  // One mask byte per image byte, all clear at the start; each changed readable field sets its
  // claimed bits.
  std::array<std::uint8_t, 2048> explained{};
  for (const Readable& field : kReadable) {
    ShownValue old_value = field.decode(a), new_value = field.decode(b);
    // An unchanged field claims nothing. A byte change that leaves the shown value the same is
    // therefore still reported by add_unexplained.
    if (old_value == new_value) continue;
    diff.fields.push_back({par_gen_field(field.element).view.label, {}, old_value, new_value});
    for (std::size_t i = field.claim.offset; i < field.claim.offset + field.claim.bytes; ++i)
      explained[i] |= field.claim.mask;
  }
  add_unexplained(a, b, explained, diff);
  // The DMX block follows the parameter block. Byte i of it is channel i + 1, so the first byte
  // after the parameter block is channel 1.
  for (std::size_t i = 0; i < image::kDmxBlockSize; ++i) {
    int old_value = a[image::kParamBlockSize + i], new_value = b[image::kParamBlockSize + i];
    if (old_value == new_value) continue;
    // Without a table, or past the table's end, the mnemonic is empty.
    std::string mnemonic = table && i < table->size() ? (*table)[i].Mnemonic : std::string();
    diff.channels.push_back({static_cast<int>(i) + 1, old_value, new_value, mnemonic});
  }
  return diff;
}

std::string diff_text(const ImageDiff& diff, const TextTable& texts) {
  if (diff.equal()) return texts.Get(text_id::kPreviewNoChange) + "\n";
  std::string out;
  // The colon is the language's: French sets a space before it.
  auto change = [&](const std::string& name, const std::string& before, const std::string& after) {
    return fill_places(texts.Get(text_id::kPreviewChange), std::array{name, before, after}) + "\n";
  };
  for (const FieldChange& c : diff.fields)
    out += change(field_name(c, texts), shown_text(c.before, texts), shown_text(c.after, texts));
  // With no changed channels the text ends after the fields, with no channel count line.
  if (diff.channels.empty()) return out;
  out += texts.Get(text_id::kPreviewChannelsChanged) + " " + std::to_string(diff.channels.size()) + "\n";
  // At most kChannelsListed channels are listed and the rest are counted in one line. With 30
  // changes and a limit of 20, twenty are listed and the last line counts 10 more.
  std::size_t listed = std::min(diff.channels.size(), kChannelsListed);
  for (std::size_t i = 0; i < listed; ++i) {
    const ChannelChange& c = diff.channels[i];
    out += "  " + change(channel_name(c, texts), std::to_string(c.before), std::to_string(c.after));
  }
  if (listed < diff.channels.size())
    out += "  " + texts.Get(text_id::kPreviewMoreChannels) + " " +
           std::to_string(diff.channels.size() - listed) + "\n";
  return out;
}

// Names and values are the translated texts, escaped for JSON. The mnemonic goes through
// json_escape alone, not through utf8::printable as in the text form.
std::string diff_json(const ImageDiff& diff, const TextTable& texts) {
  auto quoted = [](const std::string& s) { return "\"" + json_escape(s) + "\""; };
  std::string out = "{\"equal\":" + std::string(diff.equal() ? "true" : "false") + ",\"fields\":[";
  for (std::size_t i = 0; i < diff.fields.size(); ++i) {
    const FieldChange& c = diff.fields[i];
    out += (i ? "," : "") +
           ("{\"name\":" + quoted(field_name(c, texts)) + ",\"old\":" + quoted(shown_text(c.before, texts)) +
            ",\"new\":" + quoted(shown_text(c.after, texts)) + "}");
  }
  out += "],\"channels_changed\":" + std::to_string(diff.channels.size()) + ",\"channels\":[";
  for (std::size_t i = 0; i < diff.channels.size(); ++i) {
    const ChannelChange& c = diff.channels[i];
    out += (i ? "," : "") +
           ("{\"channel\":" + std::to_string(c.channel) + ",\"mnemonic\":" + quoted(c.mnemonic) +
            ",\"old\":" + std::to_string(c.before) + ",\"new\":" + std::to_string(c.after) + "}");
  }
  return out + "]}\n";
}

} // namespace lw
