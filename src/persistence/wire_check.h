#pragma once
// A walk over the protocol-buffers bytes of one record, checked against the record's field
// table (field number -> how the field travels). The record serializers decode with protobuf's
// lite runtime, which keeps no description of the fields: this walk is what tells them
//  - why input protobuf refused is wrong, and at which byte (a truncated varint, a length past
//    the end, a stray group end, text that is not UTF-8, ...);
//  - whether a known field arrived with another wire type. protobuf parses such a field as an
//    unknown one and leaves the field at its default; the serializers refuse the record instead,
//    since skipping it would silently reset a value the player had.
// Unknown field numbers of every wire type, groups included, are walked over and pass.
//
//   constexpr WireField kScoreFields[] = {{1, "gold", WireKind::Varint}};
//   constexpr WireRecord kScore{"ScoreDAO", kScoreFields};
//   if (auto fault = WireCheck::FirstFault(bytes, kScore, true)) Log::Warning("{}", fault->why);

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace netcord {

// How a known field travels. Text is a length-delimited UTF-8 string; Record an embedded record
// walked against its own table.
enum class WireKind : uint8_t { Varint, Fixed64, Bytes, Text, Record, Fixed32 };

struct WireRecord;

struct WireField {
  uint32_t number = 0;
  const char* name = "";
  WireKind kind = WireKind::Varint;
  const WireRecord* record = nullptr;  // the embedded record's table, for WireKind::Record
};

struct WireRecord {
  const char* name = "";
  std::span<const WireField> fields;

  const WireField* Find(uint64_t number) const;
};

class WireCheck {
 public:
  // As deep as protobuf nests groups and embedded records before it refuses the input.
  static constexpr int kMaxDepth = 100;

  struct Fault {
    std::string why;  // what is wrong, with the byte offset from the start of the record
    // For a known field with another wire type: the field, its record and the wire type it had.
    const WireRecord* record = nullptr;
    const WireField* field = nullptr;
    int wireType = -1;
  };

  // The first fault from the first byte on; none when the bytes are a well-formed record. With
  // `typed`, a known field with another wire type is a fault; without, it is walked over as an
  // unknown field would be.
  static std::optional<Fault> FirstFault(std::string_view bytes, const WireRecord& record, bool typed);

  static int WireTypeOf(WireKind kind);
  static const char* WireTypeName(int wireType);
};

}  // namespace netcord
