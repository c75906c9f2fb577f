/*
 * Check turning records into JSON text and tagged binary and back. A record names its fields once,
 * in VisitFields, and the same list serves writing and reading. Comparisons go through the JSON
 * text, so the reading tests lean on the writing ones. A failed JSON read must leave its target as
 * it was, and a failed binary read must give a reason.
 */
#include <gtest/gtest.h>

#include "platform/data/binary_record.h"
#include "platform/data/record_json.h"

namespace {

struct Leaf {
  int value = 0;
  // Self is deduced, so one list serves a const record being written and a mutable one being
  // filled.
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    visit("value", self.value);
  }
};

struct Sample {
  // Stored with the binary form and compared on reading, so renaming it makes existing data
  // unreadable as this type.
  static constexpr std::string_view kRecordType = "Sample";
  // An empty name is written as null; leaving the key out makes the record unreadable.
  std::optional<std::string> name;
  bool open = false;
  std::vector<std::string> tags;
  std::vector<std::shared_ptr<Leaf>> leaves;
  Leaf main;
  int zeta = 0;
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    // The order of these calls is the order of the keys in the text, which the tests compare byte
    // for byte.
    visit("name", self.name);
    visit("open", self.open);
    visit("tags", self.tags);
    visit("leaves", self.leaves);
    visit("main", self.main);
    visit("zeta", self.zeta);
  }
};

struct Other {
  static constexpr std::string_view kRecordType = "Other";
  // Sample has a field of the same name and type, yet the differing record type must be what gets
  // this one refused.
  int zeta = 0;
  template <class Self, class Visit>
  static void VisitFields(Self& self, Visit&& visit) {
    visit("zeta", self.zeta);
  }
};

// The values include quotes, accented letters, a negative number and 2147483647, the largest
// 32-bit int.
Sample Filled() {
  Sample sample;
  sample.name = "José \"Zé\" Açaí";
  sample.open = true;
  sample.tags = {"a", "ç"};
  sample.leaves = {std::make_shared<Leaf>(Leaf{1}), std::make_shared<Leaf>(Leaf{-2})};
  sample.main.value = 3;
  sample.zeta = 2147483647;
  return sample;
}

// Comparing text compares what the leaves point to; comparing the members directly would compare
// pointer addresses.
void ExpectSame(const Sample& a, const Sample& b) { EXPECT_EQ(platform::ToJsonText(a), platform::ToJsonText(b)); }

}  // namespace

TEST(DataRecord, WritesFieldsInDeclarationOrderWithoutWhitespace) {
  EXPECT_EQ(platform::ToJsonText(Filled()),
            R"({"name":"José \"Zé\" Açaí","open":true,"tags":["a","ç"],"leaves":[{"value":1},{"value":-2}],)"
            R"("main":{"value":3},"zeta":2147483647})");
  EXPECT_EQ(platform::ToJsonText(Sample{}), R"({"name":null,"open":false,"tags":[],"leaves":[],"main":{"value":0},"zeta":0})");
}

// The text is written directly, not through nlohmann: it must still be byte for byte what
// nlohmann writes, escapes and invalid UTF-8 included.
class RecordTextMatchesNlohmann : public testing::TestWithParam<std::string> {};

TEST_P(RecordTextMatchesNlohmann, ForAwkwardText) {
  Sample sample = Filled();
  sample.name = GetParam();
  // The same text goes through a list as well as an optional field, so both ways of writing a
  // string are covered.
  sample.tags = {GetParam(), ""};
  EXPECT_EQ(platform::ToJsonText(sample), platform::DumpCompact(platform::RecordToJson(sample)));
}

// The control characters carry an explicit length of 10 to keep the NUL and the 'z' after it. In
// the last text, e2 82 is a three-byte character cut short in the middle of valid text.
INSTANTIATE_TEST_SUITE_P(
    Data, RecordTextMatchesNlohmann,
    testing::Values("", "a\"b\\c/d", std::string("\b\t\n\f\r\x01\x1f\x7f\0z", 10), "€ 𝄞 ação",
                    "\xff", "ok\xc3", "\xe0\x80\x80", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xc0\xaf",
                    "mixed \xe2\x82 and \"quotes\""));

TEST(DataRecord, ReadsBackWhatItWrote) {
  for (const Sample& original : {Filled(), Sample{}}) {
    Sample copy;
    ASSERT_TRUE(platform::RecordFromJson(*platform::JsonValue::Parse(platform::ToJsonText(original)), copy));
    ExpectSame(copy, original);
  }
}

class RecordRejects : public testing::TestWithParam<std::string> {};

TEST_P(RecordRejects, AFieldMissingOrOfAnotherTypeAndLeavesTheTargetAlone) {
  // Starts filled so that a partial read would show. With zeta out of range the earlier fields are
  // all valid, and name would turn null if values were stored as they were read.
  Sample target = Filled();
  EXPECT_FALSE(platform::RecordFromJson(*platform::JsonValue::Parse(GetParam()), target));
  ExpectSame(target, Filled());
}

// Each text has one fault: an array instead of an object, a missing zeta, a value of another type,
// a null leaf, or 2147483648, which is one past the largest int.
INSTANTIATE_TEST_SUITE_P(
    Data, RecordRejects,
    testing::Values(R"([])", R"({"name":null,"open":false,"tags":[],"leaves":[],"main":{"value":0}})",
                    R"({"name":1,"open":false,"tags":[],"leaves":[],"main":{"value":0},"zeta":0})",
                    R"({"name":null,"open":0,"tags":[],"leaves":[],"main":{"value":0},"zeta":0})",
                    R"({"name":null,"open":false,"tags":[1],"leaves":[],"main":{"value":0},"zeta":0})",
                    R"({"name":null,"open":false,"tags":[],"leaves":[null],"main":{"value":0},"zeta":0})",
                    R"({"name":null,"open":false,"tags":[],"leaves":[],"main":{"value":"0"},"zeta":0})",
                    R"({"name":null,"open":false,"tags":[],"leaves":[],"main":{"value":0},"zeta":2147483648})"));

TEST(DataRecord, BinaryRoundTripKeepsEveryField) {
  platform::Decoded<Sample> read = platform::FromBinary<Sample>(platform::ToBinary(Filled()));
  ASSERT_TRUE(read.value) << read.error;
  ExpectSame(*read.value, Filled());
}

// name becomes part of the test's name, where only letters, digits and underscores are allowed,
// and must be unique. reason need only be a piece of the error message.
struct DamagedCase {
  std::string name;
  std::string bytes;
  std::string reason;
};

class BinaryRejects : public testing::TestWithParam<DamagedCase> {};

TEST_P(BinaryRejects, WithAReason) {
  platform::Decoded<Sample> read = platform::FromBinary<Sample>(GetParam().bytes);
  EXPECT_FALSE(read.value);
  EXPECT_NE(read.error.find(GetParam().reason), std::string::npos) << read.error;
}

std::string Truncated() {
  std::string bytes = platform::ToBinary(Filled());
  return bytes.substr(0, bytes.size() / 2);
}

// The cases fail at successive stages: no bytes, undecodable bytes, no tag, another record's tag,
// and the right tag with wrong fields. JSON text is undecodable because '{' is 7b, which in CBOR
// announces a string whose length is in the next eight bytes, giving a length far beyond the
// input.
INSTANTIATE_TEST_SUITE_P(
    Data, BinaryRejects,
    testing::Values(DamagedCase{"Empty", "", "empty"}, DamagedCase{"Truncated", Truncated(), "not a readable"},
                    DamagedCase{"JsonText", R"({"type":"Sample","fields":{}})", "not a readable"},
                    DamagedCase{"OtherRecord", platform::ToBinary(Other{5}), "holds a Other, not a Sample"},
                    DamagedCase{"Untagged", "\xa0" /* an empty CBOR map */, "not a tagged"},
                    DamagedCase{"WrongFields", platform::EncodeTagged("Sample", {{"zeta", "x"}}), "fields of Sample"}),
    [](const auto& info) { return info.param.name; });
