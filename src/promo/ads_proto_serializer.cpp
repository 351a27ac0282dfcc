/*
 * Converts the ad records to and from protobuf bytes by way of the generated wire messages.
 * Serialize passes through Write, which fills a message with ToWire and appends its bytes;
 * Deserialize and Merge pass through Read, where Parse decodes the bytes, checks them against the
 * WireRecord tables and FromWire builds the record. The tables must agree with the schema in field
 * numbers and wire types, or valid data is refused. Results are handed over as the last step, so a
 * failure leaves the caller's string or record as it was, except in the variant form of
 * Deserialize.
 */
#include "promo/ads_proto_serializer.h"

#include <nlohmann/json.hpp>


#include "ad_records.pb.h"
#include "persistence/protobuf_log.h"
#include "persistence/wire_check.h"
#include "platform/base/log.h"

namespace netcord {

namespace {


// Returns false so callers can set the reason and leave in one statement. A null error is allowed
// and drops the text.
bool Fail(std::string* error, std::string why) {
  if (error) *error = "invalid data: " + std::move(why);
  return false;
}

// Applied when writing and when reading, before any cast between the enums, so a value such as 2
// is refused in both directions. A new link type has to be added here too.
bool ValidLinkType(int value) { return value == 0 || value == 1; }

// --- the records' fields as they travel (proto/ad_records.proto)

constexpr WireField kAdConfigFields[] = {
    {1, "actionLink", WireKind::Text},
    {2, "linkType", WireKind::Varint},
    {3, "iconImage", WireKind::Text},
    {4, "badgeImage", WireKind::Text},
    {5, "weight", WireKind::Fixed32},
    {6, "minWeight", WireKind::Fixed32},
    {7, "impressionsToMinWeight", WireKind::Varint},
    {8, "clicksToMinWeight", WireKind::Varint},
    {9, "groupIndex", WireKind::Varint},
};
constexpr WireRecord kAdConfig{"AdConfigModel", kAdConfigFields};

// The adConfig row points to kAdConfig, the table of the nested record, which is why that table
// has to be defined first.
constexpr WireField kInAppAdsFields[] = {
    {1, "adConfig", WireKind::Record, &kAdConfig},
    {2, "secondsTillPoll", WireKind::Varint},
    {3, "serverURL", WireKind::Text},
    {4, "campaignName", WireKind::Text},
    {5, "columnsTip", WireKind::Varint},
};
constexpr WireRecord kInAppAds{"InAppAdsModel", kInAppAdsFields};

constexpr WireField kAdLogFields[] = {
    {1, "adLink", WireKind::Text},
    {2, "timesShown", WireKind::Varint},
    {3, "timesClicked", WireKind::Varint},
};
constexpr WireRecord kAdLog{"AdLogModel", kAdLogFields};

// As with the ads, the adLog row refers to the table of its entries.
constexpr WireField kInAppAdsLogFields[] = {
    {1, "adLog", WireKind::Record, &kAdLog},
    {2, "lastSuccessfullsuccessPollUnixTimestamp", WireKind::Varint},
};
constexpr WireRecord kInAppAdsLog{"InAppAdsLogModel", kInAppAdsLogFields};

// Protobuf has no encoding for a bare enum at the top level, so a link type travels in a message
// with one field: PublisherLink is the two bytes 08 01.
constexpr WireField kLinkTypeValueFields[] = {
    {1, "value", WireKind::Varint},
};
constexpr WireRecord kLinkTypeValue{"ActionLinkTypeValue", kLinkTypeValueFields};

// Overload resolution picks the table from the message type at compile time; a new message type
// needs an overload here before Parse or Write will compile for it.
const WireRecord& TableOf(const wire::AdConfigModel&) { return kAdConfig; }
const WireRecord& TableOf(const wire::InAppAdsModel&) { return kInAppAds; }
const WireRecord& TableOf(const wire::AdLogModel&) { return kAdLog; }
const WireRecord& TableOf(const wire::InAppAdsLogModel&) { return kInAppAdsLog; }
const WireRecord& TableOf(const wire::ActionLinkTypeValue&) { return kLinkTypeValue; }

// protobuf decodes (and refuses malformed input and text that is not UTF-8); a known field that
// arrives with another wire type lands among protobuf's unknown fields, so the walk over the
// bytes refuses it rather than silently losing the value.
template <typename Message>
bool Parse(std::string_view bytes, Message& message, bool merge, std::string* error) {
  QuietProtobufLog();
  const WireRecord& table = TableOf(message);
  const std::string copy(bytes);
  // ParseFromString clears the message first, while MergeFromString keeps what it holds: a field
  // in the bytes replaces a single value and adds to a list.
  const bool parsed = merge ? message.MergeFromString(copy) : message.ParseFromString(copy);
  if (!parsed) return Fail(error, std::string("not a valid ") + table.name + " record");
  // Walks the incoming bytes, not the message, so after a merge the values that were already there
  // are not checked again.
  if (const std::optional<WireCheck::Fault> fault = WireCheck::FirstFault(bytes, table, true)) {
    // A fault without a field has no name to report and gets the general text below. With one, a
    // weight sent as a varint reads "field 5 (weight) of AdConfigModel has the wrong wire type".
    if (fault->field) {
      return Fail(error, "field " + std::to_string(fault->field->number) + " (" + fault->field->name + ") of " +
                             fault->record->name + " has the wrong wire type");
    }
    return Fail(error, std::string("not a valid ") + table.name + " record");
  }
  return true;
}

// --- records to their wire messages and back

bool ToWire(const AdConfigModel& r, wire::AdConfigModel& m, std::string* error) {
  if (!ValidLinkType(int(r.linkType))) {
    return Fail(error, "ActionLinkType " + std::to_string(int(r.linkType)) + " is neither AppLink nor PublisherLink");
  }
  // An absent text is not set at all, whereas an empty one is set and travels as a field of length
  // 0; FromWire tells them apart again with the has_ calls.
  if (r.actionLink) m.set_actionlink(*r.actionLink);
  m.set_linktype(wire::ActionLinkType(int(r.linkType)));
  if (r.iconImage) m.set_iconimage(*r.iconImage);
  if (r.badgeImage) m.set_badgeimage(*r.badgeImage);
  m.set_weight(r.weight);
  m.set_minweight(r.minWeight);
  m.set_impressionstominweight(r.impressionsToMinWeight);
  m.set_clickstominweight(r.clicksToMinWeight);
  m.set_groupindex(r.groupIndex);
  return true;
}

bool FromWire(const wire::AdConfigModel& m, AdConfigModel& r, std::string* error) {
  if (!ValidLinkType(int(m.linktype()))) {
    return Fail(error, "ActionLinkType " + std::to_string(int(m.linktype())) + " is neither AppLink nor PublisherLink");
  }
  // Clears the optional texts first, since the lines below assign them only when the message has
  // them.
  r = AdConfigModel{};
  if (m.has_actionlink()) r.actionLink = m.actionlink();
  r.linkType = ActionLinkType(int(m.linktype()));
  if (m.has_iconimage()) r.iconImage = m.iconimage();
  if (m.has_badgeimage()) r.badgeImage = m.badgeimage();
  r.weight = m.weight();
  r.minWeight = m.minweight();
  r.impressionsToMinWeight = m.impressionstominweight();
  r.clicksToMinWeight = m.clickstominweight();
  r.groupIndex = m.groupindex();
  return true;
}

bool ToWire(const InAppAdsModel& r, wire::InAppAdsModel& m, std::string* error) {
  if (r.adConfig) {
    for (const AdConfigModel& ad : *r.adConfig) {
      // The entry is added to the message before it is filled. If an ad is refused, the partly
      // filled message is dropped by Write and no bytes come out.
      if (!ToWire(ad, *m.add_adconfig(), error)) return false;
    }
  }
  m.set_secondstillpoll(r.secondsTillPoll);
  if (r.serverURL) m.set_serverurl(*r.serverURL);
  if (r.campaignName) m.set_campaignname(*r.campaignName);
  m.set_columnstip(r.columnsTip);
  return true;
}

bool FromWire(const wire::InAppAdsModel& m, InAppAdsModel& r, std::string* error) {
  InAppAdsModel out;
  // Protobuf does not record whether a repeated field was present, so no entries means an absent
  // list. A record with an empty list therefore reads back with none.
  if (m.adconfig_size() > 0) {
    out.adConfig.emplace();
    out.adConfig->reserve(size_t(m.adconfig_size()));
    for (const wire::AdConfigModel& ad : m.adconfig()) {
      // The ad is built in place at the end of the list; one bad ad refuses the whole
      // configuration, and r is untouched because out is a local.
      if (!FromWire(ad, out.adConfig->emplace_back(), error)) return false;
    }
  }
  out.secondsTillPoll = m.secondstillpoll();
  if (m.has_serverurl()) out.serverURL = m.serverurl();
  if (m.has_campaignname()) out.campaignName = m.campaignname();
  out.columnsTip = m.columnstip();
  r = std::move(out);
  return true;
}

// Nothing in a log entry can be refused, so the error goes unused; the parameter stays so that
// Write can call every ToWire in the same way.
bool ToWire(const AdLogModel& r, wire::AdLogModel& m, std::string*) {
  if (r.adLink) m.set_adlink(*r.adLink);
  m.set_timesshown(r.timesShown);
  m.set_timesclicked(r.timesClicked);
  return true;
}

bool FromWire(const wire::AdLogModel& m, AdLogModel& r, std::string*) {
  r = AdLogModel{};
  if (m.has_adlink()) r.adLink = m.adlink();
  r.timesShown = m.timesshown();
  r.timesClicked = m.timesclicked();
  return true;
}

bool ToWire(const InAppAdsLogModel& r, wire::InAppAdsLogModel& m, std::string* error) {
  if (r.adLog) {
    // The result is ignored because the conversion of an entry has no failing path. If it gains
    // one, it must be tested here and in the FromWire loop below.
    for (const AdLogModel& entry : *r.adLog) ToWire(entry, *m.add_adlog(), error);
  }
  m.set_lastsuccessfullsuccesspollunixtimestamp(r.lastSuccessfullsuccessPollUnixTimestamp);
  return true;
}

bool FromWire(const wire::InAppAdsLogModel& m, InAppAdsLogModel& r, std::string* error) {
  InAppAdsLogModel out;
  // Same rule as for the ads: a log with no entries comes back with adLog absent, not empty.
  if (m.adlog_size() > 0) {
    out.adLog.emplace();
    out.adLog->reserve(size_t(m.adlog_size()));
    for (const wire::AdLogModel& entry : m.adlog()) FromWire(entry, out.adLog->emplace_back(), error);
  }
  out.lastSuccessfullsuccessPollUnixTimestamp = m.lastsuccessfullsuccesspollunixtimestamp();
  r = std::move(out);
  return true;
}

template <typename Message, typename Record>
bool Write(const Record& record, std::string& out, std::string* error) {
  Message message;
  if (!ToWire(record, message, error)) return false;
  std::string bytes;
  if (!message.SerializeToString(&bytes)) return Fail(error, std::string("cannot encode ") + TableOf(message).name);
  // Appends, so bytes already in out stay in front. A caller that wants this record alone must
  // pass an empty string.
  out += bytes;
  return true;
}

template <typename Message, typename Record>
bool Read(std::string_view bytes, Record& record, bool merge, std::string* error) {
  Message message;
  // A merge starts from the caller's record turned into a message, and the bytes are then laid
  // over it. It therefore also fails when the record itself holds an invalid link type.
  if (merge && !ToWire(record, message, error)) return false;
  if (!Parse(bytes, message, merge, error)) return false;
  // Decoded apart from record, so that a refusal in FromWire does not leave the caller with half a
  // record.
  Record decoded;
  if (!FromWire(message, decoded, error)) return false;
  record = std::move(decoded);
  return true;
}

}  // namespace

bool AdsProtoSerializer::Serialize(const AdConfigModel& r, std::string& out, std::string* error) {
  return Write<wire::AdConfigModel>(r, out, error);
}
bool AdsProtoSerializer::Serialize(const InAppAdsModel& r, std::string& out, std::string* error) {
  return Write<wire::InAppAdsModel>(r, out, error);
}
bool AdsProtoSerializer::Serialize(const AdLogModel& r, std::string& out, std::string* error) {
  return Write<wire::AdLogModel>(r, out, error);
}
bool AdsProtoSerializer::Serialize(const InAppAdsLogModel& r, std::string& out, std::string* error) {
  return Write<wire::InAppAdsLogModel>(r, out, error);
}
bool AdsProtoSerializer::Serialize(ActionLinkType value, std::string& out, std::string* error) {
  // Tested by hand because the bare enum bypasses ToWire, where the records get this check.
  if (!ValidLinkType(int(value))) {
    return Fail(error, "ActionLinkType " + std::to_string(int(value)) + " is neither AppLink nor PublisherLink");
  }
  wire::ActionLinkTypeValue message;
  message.set_value(wire::ActionLinkType(int(value)));
  std::string bytes;
  if (!message.SerializeToString(&bytes)) return Fail(error, "cannot encode ActionLinkType");
  out += bytes;
  return true;
}
bool AdsProtoSerializer::Serialize(const AdRecord& record, std::string& out, std::string* error) {
  // The generic lambda is instantiated for each type the variant can hold, so every one of them
  // needs its own Serialize overload.
  return std::visit([&](const auto& r) { return Serialize(r, out, error); }, record);
}

bool AdsProtoSerializer::Deserialize(std::string_view bytes, AdConfigModel& r, std::string* error) {
  return Read<wire::AdConfigModel>(bytes, r, false, error);
}
bool AdsProtoSerializer::Deserialize(std::string_view bytes, InAppAdsModel& r, std::string* error) {
  return Read<wire::InAppAdsModel>(bytes, r, false, error);
}
bool AdsProtoSerializer::Deserialize(std::string_view bytes, AdLogModel& r, std::string* error) {
  return Read<wire::AdLogModel>(bytes, r, false, error);
}
bool AdsProtoSerializer::Deserialize(std::string_view bytes, InAppAdsLogModel& r, std::string* error) {
  return Read<wire::InAppAdsLogModel>(bytes, r, false, error);
}
bool AdsProtoSerializer::Deserialize(std::string_view bytes, ActionLinkType& value, std::string* error) {
  wire::ActionLinkTypeValue message;
  if (!Parse(bytes, message, false, error)) return false;
  // Parse checks only the form of the bytes; the range of the value has to be tested here, before
  // value is assigned.
  if (!ValidLinkType(int(message.value()))) {
    return Fail(error, "ActionLinkType " + std::to_string(int(message.value())) + " is neither AppLink nor PublisherLink");
  }
  value = ActionLinkType(int(message.value()));
  return true;
}
bool AdsProtoSerializer::Deserialize(int typeKey, std::string_view bytes, AdRecord& record, std::string* error) {
  // The key is the position of the type in the variant, so reordering AdRecord would change what
  // each key means.
  switch (typeKey) {
    // emplace discards the old content before decoding starts, so after a failure record holds a
    // fresh value of the requested type. An unknown key leaves it alone.
    case 0: return Deserialize(bytes, record.emplace<0>(), error);
    case 1: return Deserialize(bytes, record.emplace<1>(), error);
    case 2: return Deserialize(bytes, record.emplace<2>(), error);
    case 3: return Deserialize(bytes, record.emplace<3>(), error);
    case 4: return Deserialize(bytes, record.emplace<4>(), error);
    default:
      if (error) *error = "no ad record type has the key " + std::to_string(typeKey);
      return false;
  }
}

bool AdsProtoSerializer::Merge(std::string_view bytes, AdConfigModel& r, std::string* error) {
  return Read<wire::AdConfigModel>(bytes, r, true, error);
}
bool AdsProtoSerializer::Merge(std::string_view bytes, InAppAdsModel& r, std::string* error) {
  // Ads in the bytes are added behind those in r: two present and one arriving make three. Single
  // fields such as columnsTip are replaced when the bytes carry them.
  return Read<wire::InAppAdsModel>(bytes, r, true, error);
}
bool AdsProtoSerializer::Merge(std::string_view bytes, AdLogModel& r, std::string* error) {
  return Read<wire::AdLogModel>(bytes, r, true, error);
}
bool AdsProtoSerializer::Merge(std::string_view bytes, InAppAdsLogModel& r, std::string* error) {
  // Entries are appended, not matched by adLink, so merging counters for a link already in the log
  // gives two entries for it.
  return Read<wire::InAppAdsLogModel>(bytes, r, true, error);
}

namespace {
// A default-constructed JSON value is null, so an absent text shows as null and an empty one as
// "".
nlohmann::ordered_json Text(const std::optional<std::string>& text) {
  return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json();
}
}  // namespace

bool AdsProtoSerializer::DescribeAdLog(std::string_view bytes, nlohmann::ordered_json& out, std::string* error) {
  InAppAdsLogModel log;
  if (!Deserialize(bytes, log, error)) return false;
  // The ordered type keeps keys in the order they are added, so the output follows the order of
  // the statements here.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  if (log.adLog) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const AdLogModel& entry : *log.adLog) {
      // A braced list in which every element is a pair starting with a string becomes a JSON
      // object, not a nested array.
      entries.push_back({{"adLink", Text(entry.adLink)},
                         {"timesShown", entry.timesShown},
                         {"timesClicked", entry.timesClicked}});
    }
    json["adLog"] = std::move(entries);
  } else {
    json["adLog"] = nullptr;
  }
  json["lastSuccessfullsuccessPollUnixTimestamp"] = log.lastSuccessfullsuccessPollUnixTimestamp;
  out = std::move(json);
  return true;
}

nlohmann::ordered_json AdsProtoSerializer::Describe(const InAppAdsModel& model) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  nlohmann::ordered_json ads = nlohmann::ordered_json::array();
  if (model.adConfig) {
    for (const AdConfigModel& ad : *model.adConfig) {
      // Any link type other than PublisherLink is shown as AppLink, so a value added to the enum
      // needs its own name here.
      ads.push_back({{"actionLink", Text(ad.actionLink)},
                     {"linkType", ad.linkType == ActionLinkType::PublisherLink ? "PublisherLink" : "AppLink"},
                     {"iconImage", Text(ad.iconImage)},
                     {"badgeImage", Text(ad.badgeImage)},
                     {"weight", ad.weight},
                     {"minWeight", ad.minWeight},
                     {"impressionsToMinWeight", ad.impressionsToMinWeight},
                     {"clicksToMinWeight", ad.clicksToMinWeight},
                     {"groupIndex", ad.groupIndex}});
    }
  }
  // An absent list becomes null, while a present but empty one stays [], a difference the encoded
  // bytes do not carry.
  json["adConfig"] = model.adConfig ? std::move(ads) : nlohmann::ordered_json();
  json["secondsTillPoll"] = model.secondsTillPoll;
  json["serverURL"] = Text(model.serverURL);
  json["campaignName"] = Text(model.campaignName);
  json["columnsTip"] = model.columnsTip;
  return json;
}

}  // namespace netcord
