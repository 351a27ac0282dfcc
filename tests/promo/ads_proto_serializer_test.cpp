/*
 * Pins the wire format of the ad records by comparing encoded bytes and by decoding hand-written
 * ones, good and bad. A record is a run of fields: a key, number << 3 | wire type, then the value.
 * Wire type 0 is a varint, 1 is eight bytes, 2 is a length and that many bytes, and 5 is four
 * bytes. Refusals are checked for their reason as well, and for leaving the target as it was.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "promo/ads_proto_serializer.h"

namespace netcord {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
  std::string out;
  for (int b : bytes) out.push_back(char(b));
  return out;
}

// A failed decode is reported but does not stop the test, since gtest's ASSERT macros need a void
// function; the caller then compares the value-initialised record.
template <typename T>
T Decode(const std::string& bytes) {
  T record{};
  std::string why;
  EXPECT_TRUE(AdsProtoSerializer::Deserialize(bytes, record, &why)) << why;
  return record;
}

// Defaults are left out, here linkType 0 and weight 0. An optional text is written when it is
// present, even if empty, so the badge still costs the two bytes 22 00.
TEST(AdsProtoSerializerWrite, AnAppLinkWithWeightZeroAndAnEmptyBadgeWritesFieldsOneThreeAndFour) {
  AdConfigModel ad;
  ad.actionLink = "a";
  ad.iconImage = "i";
  ad.badgeImage = "";
  EXPECT_EQ(AdsProtoSerializer::Encode(ad), Bytes({0x0a, 0x01, 'a', 0x1a, 0x01, 'i', 0x22, 0x00}));
}

// Every field of every ad record, set alone, against the exact bytes a bundle's "config.bytes" and
// the ad log hold. Two fields of the same type that traded numbers still round-trip, but would
// misread every bundle on the server and every log already on a phone: only the bytes tell.
// The 64-bit counts carry a value past 32 bits, so a count narrowed on the way shows too.
TEST(AdsProtoSerializerWrite, EveryFieldHasItsOwnNumber) {
  struct Case {
    const char* field;
    std::function<std::string()> encode;            // the record with only this field set
    std::function<bool(const std::string&)> reads;  // the bytes decode to exactly that record
    std::string bytes;
  };
  std::vector<Case> cases;
  // The two closures hide the record type, so records of different types fit in one table. They
  // keep their own copies of the record, because the parameter is gone once add returns.
  auto add = [&cases]<typename T>(const char* field, T record, std::string bytes) {
    cases.push_back({field, [record] { return AdsProtoSerializer::Encode(record); },
                     [record](const std::string& b) { return Decode<T>(b) == record; }, std::move(bytes)});
  };
  auto ad = [](auto set) {
    AdConfigModel a;
    set(a);
    return a;
  };
  add("ad.actionLink", ad([](AdConfigModel& a) { a.actionLink = "a"; }), Bytes({0x0a, 0x01, 'a'}));
  add("ad.linkType", ad([](AdConfigModel& a) { a.linkType = ActionLinkType::PublisherLink; }), Bytes({0x10, 0x01}));
  add("ad.iconImage", ad([](AdConfigModel& a) { a.iconImage = "i"; }), Bytes({0x1a, 0x01, 'i'}));
  add("ad.badgeImage", ad([](AdConfigModel& a) { a.badgeImage = "b"; }), Bytes({0x22, 0x01, 'b'}));
  // 1.0f is 0x3f800000, sent low byte first; the key is 5 << 3 | 5 = 0x2d.
  add("ad.weight", ad([](AdConfigModel& a) { a.weight = 1.0f; }), Bytes({0x2d, 0x00, 0x00, 0x80, 0x3f}));
  add("ad.minWeight", ad([](AdConfigModel& a) { a.minWeight = 1.0f; }), Bytes({0x35, 0x00, 0x00, 0x80, 0x3f}));
  add("ad.impressionsToMinWeight", ad([](AdConfigModel& a) { a.impressionsToMinWeight = 1; }), Bytes({0x38, 0x01}));
  add("ad.clicksToMinWeight", ad([](AdConfigModel& a) { a.clicksToMinWeight = 1; }), Bytes({0x40, 0x01}));
  add("ad.groupIndex", ad([](AdConfigModel& a) { a.groupIndex = 1; }), Bytes({0x48, 0x01}));

  const std::vector<AdConfigModel> oneAd{ad([](AdConfigModel& a) { a.groupIndex = 1; })};
  // Split into groups of 7 bits, lowest first, four groups of zeros cover 28 bits, and 2^32 >> 28
  // = 16 leaves hex 10 as the last byte.
  const int64_t past32Bits = int64_t{1} << 32;  // varint 80 80 80 80 10
  add("bundle.adConfig", InAppAdsModel{oneAd, 0, std::nullopt, std::nullopt, 0}, Bytes({0x0a, 0x02, 0x48, 0x01}));
  add("bundle.secondsTillPoll", InAppAdsModel{std::nullopt, past32Bits, std::nullopt, std::nullopt, 0},
      Bytes({0x10, 0x80, 0x80, 0x80, 0x80, 0x10}));
  add("bundle.serverURL", InAppAdsModel{std::nullopt, 0, "u", std::nullopt, 0}, Bytes({0x1a, 0x01, 'u'}));
  add("bundle.campaignName", InAppAdsModel{std::nullopt, 0, std::nullopt, "c", 0}, Bytes({0x22, 0x01, 'c'}));
  add("bundle.columnsTip", InAppAdsModel{std::nullopt, 0, std::nullopt, std::nullopt, 1}, Bytes({0x28, 0x01}));

  add("entry.adLink", AdLogModel{"x", 0, 0}, Bytes({0x0a, 0x01, 'x'}));
  add("entry.timesShown", AdLogModel{std::nullopt, 1, 0}, Bytes({0x10, 0x01}));
  add("entry.timesClicked", AdLogModel{std::nullopt, 0, 1}, Bytes({0x18, 0x01}));

  add("log.adLog", InAppAdsLogModel{std::vector<AdLogModel>{{std::nullopt, 0, 1}}, 0}, Bytes({0x0a, 0x02, 0x18, 0x01}));
  add("log.lastSuccessfullsuccessPollUnixTimestamp", InAppAdsLogModel{std::nullopt, past32Bits},
      Bytes({0x10, 0x80, 0x80, 0x80, 0x80, 0x10}));

  add("linkType.AppLink", ActionLinkType::AppLink, "");
  add("linkType.PublisherLink", ActionLinkType::PublisherLink, Bytes({0x08, 0x01}));

  for (const Case& c : cases) {
    EXPECT_EQ(c.encode(), c.bytes) << c.field;
    EXPECT_TRUE(c.reads(c.bytes)) << c.field;
  }
}

TEST(AdsProtoSerializerWrite, EveryFieldInNumberOrderWithPlainVarintsAndLittleEndianFloats) {
  AdConfigModel ad;
  ad.actionLink = "p";
  ad.linkType = ActionLinkType::PublisherLink;
  ad.weight = 1.0f;
  ad.minWeight = 0.5f;
  ad.impressionsToMinWeight = 3;
  ad.clicksToMinWeight = 4;
  // -1 is widened to 64 bits, which takes nine groups of seven ones (ff) and one last bit (01).
  ad.groupIndex = -1;  // plain varint: ten bytes
  EXPECT_EQ(AdsProtoSerializer::Encode(ad),
            Bytes({0x0a, 0x01, 'p', 0x10, 0x01, 0x2d, 0x00, 0x00, 0x80, 0x3f, 0x35, 0x00, 0x00, 0x00, 0x3f, 0x38, 0x03,
                   0x40, 0x04, 0x48, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}));
  InAppAdsLogModel log;
  log.adLog = std::vector<AdLogModel>{{"x", 2, 1}};
  // 300 = 2 * 128 + 44, so the low group is 2c with the continuation bit added, ac, followed by
  // 02.
  log.lastSuccessfullsuccessPollUnixTimestamp = 300;
  EXPECT_EQ(AdsProtoSerializer::Encode(log),
            Bytes({0x0a, 0x07, 0x0a, 0x01, 'x', 0x10, 0x02, 0x18, 0x01, 0x10, 0xac, 0x02}));
}

TEST(AdsProtoSerializerWrite, AnEmptyBundleConfigurationIsZeroBytesAndReadsBackWithoutAList) {
  EXPECT_EQ(AdsProtoSerializer::Encode(InAppAdsModel{}), "");
  InAppAdsModel model;
  // Deserialize starts from a new record, so this old name must be gone afterwards; Merge is the
  // call that keeps existing values.
  model.campaignName = "stale";
  ASSERT_TRUE(AdsProtoSerializer::Deserialize("", model));
  EXPECT_EQ(model, InAppAdsModel{});
  EXPECT_FALSE(model.adConfig.has_value());
}

// A bare enum has no message around it, so it travels as one with a single field, number 1, and
// its zero value as no bytes.
TEST(AdsProtoSerializerWrite, TheLinkTypeAsARootValueIsFieldOneVarint) {
  EXPECT_EQ(AdsProtoSerializer::Encode(ActionLinkType::PublisherLink), Bytes({0x08, 0x01}));
  EXPECT_EQ(AdsProtoSerializer::Encode(ActionLinkType::AppLink), "");
  ActionLinkType value = ActionLinkType::AppLink;
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(Bytes({0x08, 0x01}), value));
  EXPECT_EQ(value, ActionLinkType::PublisherLink);
}

TEST(AdsProtoSerializerRead, ListEntriesLandInOneListInStreamOrderWhereverTheyStand) {
  // ad "a", ad "b", secondsTillPoll 9, ad "c"
  const std::string bytes = Bytes({0x0a, 0x03, 0x0a, 0x01, 'a', 0x0a, 0x03, 0x0a, 0x01, 'b', 0x10, 0x09, 0x0a, 0x03,
                                   0x0a, 0x01, 'c'});
  // The number between the second and third ad must not start a new list: a later element is
  // appended to those already read.
  InAppAdsModel model;
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(bytes, model));
  ASSERT_TRUE(model.adConfig.has_value());
  ASSERT_EQ(model.adConfig->size(), 3u);
  EXPECT_EQ((*model.adConfig)[0].actionLink, "a");
  EXPECT_EQ((*model.adConfig)[1].actionLink, "b");
  EXPECT_EQ((*model.adConfig)[2].actionLink, "c");
  EXPECT_EQ(model.secondsTillPoll, 9);
}

TEST(AdsProtoSerializerRead, ALinkTypeOtherThanZeroOrOneIsInvalidDataWritingAndReading) {
  AdConfigModel ad;
  // The enum can hold 7 although no enumerator has it, so the serializer must check the value
  // itself.
  ad.linkType = ActionLinkType(7);
  std::string out = "kept";
  std::string why;
  EXPECT_FALSE(AdsProtoSerializer::Serialize(ad, out, &why));
  EXPECT_EQ(out, "kept");
  EXPECT_NE(why.find("invalid data"), std::string::npos) << why;
  EXPECT_FALSE(AdsProtoSerializer::Serialize(ActionLinkType(2), out, &why));
  InAppAdsModel model;
  model.adConfig = std::vector<AdConfigModel>{ad};
  EXPECT_FALSE(AdsProtoSerializer::Serialize(model, out, &why));

  AdConfigModel read;
  read.actionLink = "untouched";
  EXPECT_FALSE(AdsProtoSerializer::Deserialize(Bytes({0x10, 0x07}), read, &why));
  EXPECT_NE(why.find("invalid data"), std::string::npos) << why;
  EXPECT_EQ(read.actionLink, "untouched");
  InAppAdsModel inList;
  EXPECT_FALSE(AdsProtoSerializer::Deserialize(Bytes({0x0a, 0x02, 0x10, 0x07}), inList, &why));
  ActionLinkType root = ActionLinkType::AppLink;
  EXPECT_FALSE(AdsProtoSerializer::Deserialize(Bytes({0x08, 0x07}), root, &why));
  // The varint ff ff ff ff 0f is 2^32 - 1, which would be -1 if cut to 32 bits; it is refused in
  // either reading.
  EXPECT_FALSE(AdsProtoSerializer::Deserialize(Bytes({0x08, 0xff, 0xff, 0xff, 0xff, 0x0f}), root, &why));
}

TEST(AdsProtoSerializerRead, MalformedInputIsInvalidDataAndLeavesTheRecordUntouched) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The target is InAppAdsModel. Key 10 is secondsTillPoll, whose byte 80 promises another one
  // that does not come; 1a is serverURL; 15 is 2 << 3 | 5, a four-byte value where field 2 takes a
  // varint; and in the last row a length of 2 is followed by one byte.
  const Case cases[] = {
      {"truncated varint", Bytes({0x10, 0x80})},
      {"length past the end", Bytes({0x0a, 0x05, 'a'})},
      {"text that is not UTF-8", Bytes({0x1a, 0x01, 0xff})},
      {"a known field with the wrong wire type", Bytes({0x15, 0x01, 0x00, 0x00, 0x00})},
      {"a list element that is cut short", Bytes({0x0a, 0x02, 0x10})},
  };
  for (const Case& c : cases) {
    InAppAdsModel model;
    model.campaignName = "kept";
    std::string why;
    EXPECT_FALSE(AdsProtoSerializer::Deserialize(c.bytes, model, &why)) << c.what;
    EXPECT_NE(why.find("invalid data"), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(model.campaignName, "kept") << c.what;
  }
}

// Every known field of every ad record, sent with another wire type than its own, is refused by
// name: read as an unknown field it would silently reset a weight or a count.
TEST(AdsProtoSerializerRead, EveryKnownFieldWithAnotherWireTypeIsRefusedByName) {
  struct Field {
    int number;
    const char* name;
    int wireType;  // its own
  };
  // typeKey is the number Deserialize uses to choose the record type, and name is the type name as
  // it stands in the error text, so both have to match the serializer.
  struct Record {
    int typeKey;
    const char* name;
    std::vector<Field> fields;
  };
  const Record records[] = {
      {0, "AdConfigModel",
       {{1, "actionLink", 2}, {2, "linkType", 0}, {3, "iconImage", 2}, {4, "badgeImage", 2}, {5, "weight", 5},
        {6, "minWeight", 5}, {7, "impressionsToMinWeight", 0}, {8, "clicksToMinWeight", 0}, {9, "groupIndex", 0}}},
      {1, "InAppAdsModel",
       {{1, "adConfig", 2}, {2, "secondsTillPoll", 0}, {3, "serverURL", 2}, {4, "campaignName", 2}, {5, "columnsTip", 0}}},
      {2, "AdLogModel", {{1, "adLink", 2}, {2, "timesShown", 0}, {3, "timesClicked", 0}}},
      {3, "InAppAdsLogModel", {{1, "adLog", 2}, {2, "lastSuccessfullsuccessPollUnixTimestamp", 0}}},
      {4, "ActionLinkTypeValue", {{1, "value", 0}}},
  };
  for (const Record& r : records) {
    for (const Field& f : r.fields) {
      // A 64-bit value is no field's own wire type here.
      const std::string bytes = Bytes({f.number << 3 | 1, 1, 0, 0, 0, 0, 0, 0, 0});
      // Eight value bytes follow the key, so the field is complete and its wire type is the sole
      // reason to refuse it.
      AdRecord record;
      std::string why;
      EXPECT_FALSE(AdsProtoSerializer::Deserialize(r.typeKey, bytes, record, &why)) << r.name << "." << f.name;
      const std::string expected =
          "invalid data: field " + std::to_string(f.number) + " (" + f.name + ") of " + r.name + " has the wrong wire type";
      EXPECT_EQ(why, expected) << r.name << "." << f.name;
      // Its own wire type reads.
      std::string own = Bytes({f.number << 3 | f.wireType});
      // Outside type 5 a single 0 byte is enough: it is the varint 0 for type 0 and the length of
      // an empty value for type 2.
      own += f.wireType == 5 ? Bytes({0, 0, 0, 0}) : Bytes({0});
      EXPECT_TRUE(AdsProtoSerializer::Deserialize(r.typeKey, own, record, &why)) << r.name << "." << f.name << ": " << why;
    }
  }
}

TEST(AdsProtoSerializerRead, UnknownFieldsAreSkippedAndAbsentFieldsKeepTheirNewValues) {
  AdLogModel entry;
  // 78 is field 15 as a varint with value 5; 82 01 is the key 130 = 16 << 3 | 2, field 16 with one
  // byte of content. The known field, bytes 10 03, stands between them, so skipping has to end at
  // exactly the right byte.
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(Bytes({0x78, 0x05, 0x10, 0x03, 0x82, 0x01, 0x01, 'z'}), entry));
  EXPECT_FALSE(entry.adLink.has_value());
  EXPECT_EQ(entry.timesShown, 3);
  EXPECT_EQ(entry.timesClicked, 0);
  EXPECT_EQ(AdsProtoSerializer::Encode(entry), Bytes({0x10, 0x03}));
}

TEST(AdsProtoSerializerRead, MergingUpdatesAnExistingRecordFieldByFieldAndAppendsToItsLists) {
  InAppAdsModel model;
  model.campaignName = "spring";
  model.secondsTillPoll = 5;
  model.adConfig = std::vector<AdConfigModel>(1);
  (*model.adConfig)[0].actionLink = "first";
  // columnsTip 3 and one more ad
  ASSERT_TRUE(AdsProtoSerializer::Merge(Bytes({0x28, 0x03, 0x0a, 0x03, 0x0a, 0x01, 'b'}), model));
  EXPECT_EQ(model.campaignName, "spring");
  EXPECT_EQ(model.secondsTillPoll, 5);
  EXPECT_EQ(model.columnsTip, 3);
  ASSERT_EQ(model.adConfig->size(), 2u);
  EXPECT_EQ((*model.adConfig)[1].actionLink, "b");
  // A failed merge changes nothing.
  EXPECT_FALSE(AdsProtoSerializer::Merge(Bytes({0x28}), model));
  EXPECT_EQ(model.columnsTip, 3);
}

TEST(AdsProtoSerializerTypes, FiveTypesKeyedInOrderAndNoOther) {
  const std::string bytes = Bytes({0x08, 0x01});  // field 1 = 1: meaningful, or wrong, for each type
  AdRecord record;
  std::string why;
  ASSERT_FALSE(AdsProtoSerializer::Deserialize(0, bytes, record, &why));  // AdConfigModel: field 1 is a text
  ASSERT_FALSE(AdsProtoSerializer::Deserialize(1, bytes, record, &why));  // InAppAdsModel: field 1 is a list
  ASSERT_FALSE(AdsProtoSerializer::Deserialize(2, bytes, record, &why));  // AdLogModel: field 1 is a text
  ASSERT_FALSE(AdsProtoSerializer::Deserialize(3, bytes, record, &why));  // InAppAdsLogModel: a list
  ASSERT_TRUE(AdsProtoSerializer::Deserialize(4, bytes, record, &why)) << why;
  // AdRecord's alternative index equals the type key, so a caller can tell from the variant what
  // was read.
  EXPECT_EQ(record.index(), 4u);
  EXPECT_EQ(std::get<ActionLinkType>(record), ActionLinkType::PublisherLink);
  // Empty input is valid for each key and gives a record of default values; the variant also
  // switches away from the type of the previous round.
  for (int key = 0; key < AdsProtoSerializer::kTypeCount; ++key) {
    EXPECT_TRUE(AdsProtoSerializer::Deserialize(key, "", record, &why)) << key;
    EXPECT_EQ(record.index(), size_t(key));
  }
  // Keys just outside 0 to 4 are refused for the key itself, as the same empty bytes are accepted
  // for a known type.
  for (int key : {-1, 5, 6}) {
    EXPECT_FALSE(AdsProtoSerializer::Deserialize(key, "", record, &why)) << key;
    EXPECT_NE(why.find("no ad record type"), std::string::npos);
  }
}

TEST(AdsProtoSerializerInspection, TheAdLogIsDescribedForInspection) {
  // In the bytes below, 05 is the length of the entry 0a 01 x 10 02; the 10 09 after it belongs to
  // the log itself, so key 10 means timesShown in one place and the timestamp in the other.
  nlohmann::ordered_json out;
  std::string why;
  ASSERT_TRUE(AdsProtoSerializer::DescribeAdLog(Bytes({0x0a, 0x05, 0x0a, 0x01, 'x', 0x10, 0x02, 0x10, 0x09}), out, &why))
      << why;
  EXPECT_EQ(out["adLog"][0]["adLink"], "x");
  EXPECT_EQ(out["adLog"][0]["timesShown"], 2);
  EXPECT_EQ(out["lastSuccessfullsuccessPollUnixTimestamp"], 9);
  EXPECT_FALSE(AdsProtoSerializer::DescribeAdLog(Bytes({0x0a, 0x09}), out, &why));
}

}  // namespace
}  // namespace netcord
