#pragma once
// Encodes and decodes the cross-promotion records in their protocol-buffers layout (one root
// record per file or archive entry, no length prefix). Apart from the career records' serializer:
// these records arrive from a server the game does not control.
//
// Writing: fields in ascending number order; numbers at 0 leave no trace; a present text is
// written even when empty; one embedded record per list element. An ActionLinkType other than
// AppLink (0) or PublisherLink (1) cannot be written.
// Reading: unknown field numbers are skipped; absent fields keep the value of a new record; a
// list occurrence appends. An ActionLinkType other than 0 or 1, malformed input (a truncated
// varint, a length past the end, text that is not UTF-8) or a known field with the wrong wire
// type fails the read with an invalid-data reason, and the record handed in is left untouched.
//
// Five types are known, keyed in this order: AdConfigModel 0, InAppAdsModel 1, AdLogModel 2,
// InAppAdsLogModel 3, ActionLinkType 4 (written as field 1, wire type 0). Any other key is refused.

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <variant>

#include "promo/ad_records.h"

namespace netcord {

// The variant's index is the type key.
using AdRecord = std::variant<AdConfigModel, InAppAdsModel, AdLogModel, InAppAdsLogModel, ActionLinkType>;

class AdsProtoSerializer {
 public:
  static constexpr int kTypeCount = 5;

  // Appends the encoded record to `out`; false (nothing appended) with the reason when it cannot
  // be encoded.
  static bool Serialize(const AdConfigModel& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const InAppAdsModel& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const AdLogModel& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(const InAppAdsLogModel& record, std::string& out, std::string* error = nullptr);
  static bool Serialize(ActionLinkType value, std::string& out, std::string* error = nullptr);
  static bool Serialize(const AdRecord& record, std::string& out, std::string* error = nullptr);

  // Replaces `record` with the one decoded from `bytes` (empty input gives a new record).
  static bool Deserialize(std::string_view bytes, AdConfigModel& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, InAppAdsModel& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, AdLogModel& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, InAppAdsLogModel& record, std::string* error = nullptr);
  static bool Deserialize(std::string_view bytes, ActionLinkType& value, std::string* error = nullptr);
  // Decodes a record of the type with this key; refuses unknown keys.
  static bool Deserialize(int typeKey, std::string_view bytes, AdRecord& record, std::string* error = nullptr);

  // Updates an existing record field by field from `bytes` (lists append).
  static bool Merge(std::string_view bytes, AdConfigModel& record, std::string* error = nullptr);
  static bool Merge(std::string_view bytes, InAppAdsModel& record, std::string* error = nullptr);
  static bool Merge(std::string_view bytes, AdLogModel& record, std::string* error = nullptr);
  static bool Merge(std::string_view bytes, InAppAdsLogModel& record, std::string* error = nullptr);

  template <typename T>
  static std::string Encode(const T& record) {
    std::string out;
    Serialize(record, out);
    return out;
  }

  // An "AdLog.bytes" image as JSON, for `netcord saves` (which only inspects it).
  static bool DescribeAdLog(std::string_view bytes, nlohmann::ordered_json& out, std::string* error = nullptr);
  // A bundle configuration as JSON, for `netcord adbundle check`.
  static nlohmann::ordered_json Describe(const InAppAdsModel& model);
};

}  // namespace netcord
