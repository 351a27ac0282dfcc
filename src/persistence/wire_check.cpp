/*
 * Walks protobuf-encoded bytes without building messages and reports the first fault, using a
 * table that describes the record's known fields. Walk calls itself for embedded records and
 * groups; helpers store the reason in one shared fault and return false, which ends every level.
 * The untyped mode checks the encoding and treats a known field of another wire type as unknown.
 * The typed mode, meant for bytes protobuf has already accepted, reports such a field as a fault.
 */
#include "persistence/wire_check.h"

#include <fmt/format.h>

#include <vector>

#include "platform/device/utf16.h"

namespace netcord {

// Null means the field is unknown to this record, which is not a fault. If a number is listed
// twice, the first entry counts.
const WireField* WireRecord::Find(uint64_t number) const {
  for (const WireField& field : fields) {
    if (field.number == number) return &field;
  }
  return nullptr;
}

// Bytes, text and records share wire type 2, so the callers must look at the kind to tell them
// apart. The -1 for a value outside the enum equals no wire type a key can carry.
int WireCheck::WireTypeOf(WireKind kind) {
  switch (kind) {
    case WireKind::Varint: return 0;
    case WireKind::Fixed64: return 1;
    case WireKind::Bytes:
    case WireKind::Text:
    case WireKind::Record: return 2;
    case WireKind::Fixed32: return 5;
  }
  return -1;
}

const char* WireCheck::WireTypeName(int wireType) {
  switch (wireType) {
    case 0: return "varint";
    case 1: return "64-bit";
    case 2: return "length-delimited";
    case 3: return "group start";
    case 4: return "group end";
    case 5: return "32-bit";
    default: return "invalid";
  }
}

namespace {

class Walker {
 public:
  Walker(std::string_view bytes, bool typed) : bytes_(bytes), typed_(typed) {}

  std::optional<WireCheck::Fault> Run(const WireRecord& record) {
    size_t pos = 0;
    if (Walk(pos, bytes_.size(), &record, 0, 0)) return std::nullopt;
    // Moves the fault out, so a Walker serves for one run.
    return std::move(fault_);
  }

 private:
  enum class Varint { Ok, Truncated, Overlong };

  // Seven bits per byte, lowest group first: AC 02 gives 44 + (2 << 7) = 300. A tenth byte that
  // still announces another is overlong. The position moves past the bytes read even on failure,
  // so callers keep the start for their messages.
  Varint ReadVarint(size_t& pos, size_t end, uint64_t& value) const {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos >= end) return Varint::Truncated;
      const auto b = static_cast<unsigned char>(bytes_[pos++]);
      value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return Varint::Ok;
    }
    return Varint::Overlong;
  }

  // A key as protobuf reads it: at most five bytes, of which it keeps the low 32 bits. Checking
  // the types of a record protobuf accepted, its keys must name the same fields.
  Varint ReadKeyAsProtobuf(size_t& pos, size_t end, uint64_t& key) const {
    uint32_t value = 0;
    // The fifth byte lands at bit 28, so only its low four bits fit; the rest drop out of the
    // 32-bit value.
    for (int shift = 0; shift < 35; shift += 7) {
      if (pos >= end) return Varint::Truncated;
      const auto b = static_cast<unsigned char>(bytes_[pos++]);
      value |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) {
        key = value;
        return Varint::Ok;
      }
    }
    return Varint::Overlong;
  }

  bool Fail(std::string why) {
    fault_.why = std::move(why);
    return false;
  }

  // True when the varint read; otherwise the fault says what was cut short or malformed.
  bool Read(Varint v, size_t at, const char* what, uint64_t number) {
    if (v == Varint::Ok) return true;
    std::string why = fmt::format("{} {} at byte {}", v == Varint::Truncated ? "truncated" : "malformed", what, at);
    // A field key is read with number 0, because its field is not known yet.
    if (number != 0) why += fmt::format(" (field {})", number);
    return Fail(std::move(why));
  }

  // Besides the text, this fills in the record, field and wire type. The two pointers lead into
  // the caller's table, which must outlive the fault.
  bool Mistyped(const WireRecord& record, const WireField& field, int wireType) {
    const int expected = WireCheck::WireTypeOf(field.kind);
    fault_.record = &record;
    fault_.field = &field;
    fault_.wireType = wireType;
    return Fail(fmt::format("field {} ({}) of {} has wire type {} ({}) instead of {} ({})", field.number, field.name,
                            record.name, wireType, WireCheck::WireTypeName(wireType), expected,
                            WireCheck::WireTypeName(expected)));
  }

  // Walks the fields from `pos` to `end` of a record (`record`, or none inside a group); inside a
  // group (`group` != 0) it stops after that group's end key. False at the first fault.
  bool Walk(size_t& pos, size_t end, const WireRecord* record, uint64_t group, int depth) {
    // Embedded records and groups both count as a level, which bounds the recursion however deeply
    // the input nests.
    if (depth > WireCheck::kMaxDepth) return Fail(fmt::format("records nested too deeply at byte {}", pos));
    // Checking types, a record's own fields come before those of the records embedded in it.
    struct Embedded {
      size_t begin, end;
      const WireRecord* record;
    };
    std::vector<Embedded> embedded;
    while (pos < end) {
      const size_t start = pos;
      uint64_t key = 0;
      if (!Read(typed_ ? ReadKeyAsProtobuf(pos, end, key) : ReadVarint(pos, end, key), start, "field key", 0)) {
        return false;
      }
      // The low three bits are the wire type and the rest the field number: key 0x12 is field 2,
      // length-delimited.
      const uint64_t number = key >> 3;
      const int wireType = static_cast<int>(key & 7);
      // The upper bound is 2^29 - 1, protobuf's highest field number.
      if (number == 0 || number > 536870911) {
        return Fail(fmt::format("invalid field number {} at byte {}", number, start));
      }
      const WireField* field = record ? record->Find(number) : nullptr;
      if (field && wireType != WireCheck::WireTypeOf(field->kind)) {
        // Wire types 4, 6 and 7 are left to the switch below, which reports them as a group end or
        // an invalid type.
        if (typed_ && wireType <= 5 && wireType != 4) return Mistyped(*record, *field, wireType);
        field = nullptr;  // protobuf keeps it as an unknown field
      }
      const size_t at = pos;
      uint64_t value = 0;
      switch (wireType) {
        case 0:
          if (!Read(ReadVarint(pos, end, value), at, "varint", number)) return false;
          break;
        case 1:
        case 5: {
          const size_t width = wireType == 1 ? 8 : 4;
          if (end - pos < width) {
            return Fail(fmt::format("{}-byte value of field {} at byte {} runs past the end", width, number, pos));
          }
          pos += width;
          break;
        }
        case 2: {
          if (!Read(ReadVarint(pos, end, value), at, "length", number)) return false;
          // Compared with the bytes left rather than added to the position, where a huge length
          // could wrap around.
          if (value > end - pos) {
            return Fail(fmt::format("length {} of field {} at byte {} runs past the end ({} bytes left)", value,
                                    number, at, end - pos));
          }
          const size_t fieldEnd = pos + static_cast<size_t>(value);
          if (field && field->kind == WireKind::Record) {
            if (typed_) {
              embedded.push_back({pos, fieldEnd, field->record});
            } else {
              // Untyped, the embedded record is walked at once, so faults come up in byte order.
              // The copy leaves the outer position for the jump to the field's end.
              size_t inner = pos;
              if (!Walk(inner, fieldEnd, field->record, 0, depth + 1)) return false;
            }
          } else if (field && field->kind == WireKind::Text && !IsUtf8(bytes_.substr(pos, fieldEnd - pos))) {
            return Fail(fmt::format("text of field {} at byte {} is not valid UTF-8", number, pos));
          }
          pos = fieldEnd;
          break;
        }
        // A group carries no length, so the inner walk shares this position and runs up to the
        // same end.
        case 3:
          // A group's fields are unknown to every record: walk it to its end key.
          if (!Walk(pos, end, nullptr, number, depth + 1)) return false;
          break;
        // Outside a group the expected number is 0, which was refused above, so a stray end key
        // cannot match.
        case 4:
          if (number == group) return true;
          return Fail(fmt::format("unexpected group end (field {}) at byte {}", number, start));
        default:
          return Fail(fmt::format("invalid wire type {} (field {}) at byte {}", wireType, number, start));
      }
    }
    if (group != 0) return Fail(fmt::format("group {} is not closed before the end", group));
    // Filled only when checking types, and empty inside a group, where no field is known.
    for (const Embedded& e : embedded) {
      size_t inner = e.begin;
      if (!Walk(inner, e.end, e.record, 0, depth + 1)) return false;
    }
    return true;
  }

  std::string_view bytes_;
  bool typed_;
  WireCheck::Fault fault_;
};

}  // namespace

// Empty input has no fault: the walk ends before reading a key.
std::optional<WireCheck::Fault> WireCheck::FirstFault(std::string_view bytes, const WireRecord& record, bool typed) {
  return Walker(bytes, typed).Run(record);
}

}  // namespace netcord
