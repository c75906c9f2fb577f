/*
 * Check typed reads from parsed JSON and the bounds the parser sets on JSON text and CBOR. Most
 * reads go to one shared document, parsed anew by each Document() call, and expect an empty result
 * when a key is missing or holds another type. Nested and WideObject build texts exactly at a
 * bound and one past it, so a shifted limit fails on one side or the other.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/data/json_value.h"

using platform::JsonValue;

namespace {

// Nested(2) gives "[[]]".
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The numbers sit at the edges of a 32-bit int: low is the smallest one, big is one past the
// largest, and ratio is whole but written as a fraction.
const char* kDocument = R"({"name":"Ana","count":7,"big":2147483648,"low":-2147483648,"ratio":3.0,
  "flag":true,"none":null,"text_number":"5","list":[1,"two",{"x":1}],"object":{"b":1,"a":2,"c":3}})";

// Dereferences the result unchecked, so kDocument has to remain valid JSON.
JsonValue Document() { return *JsonValue::Parse(kDocument); }

}  // namespace

struct StringCase {
  const char* key;
  std::optional<std::string> expected;
};

class JsonGetString : public testing::TestWithParam<StringCase> {};

TEST_P(JsonGetString, ReadsOnlyTexts) { EXPECT_EQ(Document().GetString(GetParam().key), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Data, JsonGetString,
                         testing::Values(StringCase{"name", "Ana"}, StringCase{"count", std::nullopt},
                                         StringCase{"none", std::nullopt}, StringCase{"flag", std::nullopt},
                                         StringCase{"list", std::nullopt}, StringCase{"missing", std::nullopt},
                                         StringCase{"text_number", "5"}));

struct IntCase {
  const char* key;
  std::optional<int> expected;
};

class JsonGetInt : public testing::TestWithParam<IntCase> {};

// Nothing is converted: 3.0, "5" and true all give no value rather than 3, 5 and 1.
TEST_P(JsonGetInt, ReadsOnly32BitIntegers) { EXPECT_EQ(Document().GetInt(GetParam().key), GetParam().expected); }

// The smallest int is written as a subtraction because 2147483648 does not fit an int literal
// before the minus sign applies.
INSTANTIATE_TEST_SUITE_P(Data, JsonGetInt,
                         testing::Values(IntCase{"count", 7}, IntCase{"low", -2147483647 - 1},
                                         IntCase{"big", std::nullopt}, IntCase{"ratio", std::nullopt},
                                         IntCase{"text_number", std::nullopt}, IntCase{"none", std::nullopt},
                                         IntCase{"flag", std::nullopt}, IntCase{"missing", std::nullopt}));

TEST(DataJson, BoolsAndArraysReadOnlyTheirOwnType) {
  JsonValue document = Document();
  EXPECT_EQ(document.GetBool("flag"), true);
  EXPECT_EQ(document.GetBool("count"), std::nullopt);
  EXPECT_EQ(document.GetArray("object"), std::nullopt);
  ASSERT_TRUE(document.GetArray("list"));
  std::vector<JsonValue> items = *document.GetArray("list");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].AsInt(), 1);
  EXPECT_EQ(items[1].AsString(), "two");
  EXPECT_EQ(items[2].GetInt("x"), 1);
}

TEST(DataJson, KeysComeInDocumentOrder) {
  // The keys are b, a, c in the text, so a sorted container underneath would fail here.
  EXPECT_EQ(Document().Get("object")->Keys(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(DataJson, ValuesOutliveTheirParent) {
  std::optional<JsonValue> inner;
  {
    // The parsed parent is a temporary that ends with this statement, so inner has to keep its own
    // data alive.
    inner = JsonValue::Parse(R"({"a":{"b":"kept"}})")->Get("a");
  }
  EXPECT_EQ(inner->GetString("b"), "kept");
}

class JsonRejects : public testing::TestWithParam<std::string> {};

TEST_P(JsonRejects, TextThatIsNotOneBoundedDocument) { EXPECT_FALSE(JsonValue::Parse(GetParam())); }

// WideObject(2) gives {"k0":0,"k1":0}. The keys all differ, so none can collapse into another and
// lower the member count.
std::string WideObject(std::size_t members) {
  std::string text = "{";
  for (std::size_t i = 0; i < members; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  return text + "}";
}

// Besides broken syntax, this covers text after a complete document, trailing commas and single
// quotes. The depth of 100000 must end in a refusal too, not in an exhausted stack.
INSTANTIATE_TEST_SUITE_P(Data, JsonRejects,
                         testing::Values("", "{", "{} x", "[1,]", "nul", "{\"a\":1,}", "'text'",
                                         Nested(JsonValue::kMaxDepth + 1), Nested(100000),
                                         WideObject(JsonValue::kMaxMembers + 1)));

TEST(DataJson, AcceptsTheBounds) {
  EXPECT_TRUE(JsonValue::Parse(Nested(JsonValue::kMaxDepth)));
  EXPECT_TRUE(JsonValue::Parse(WideObject(JsonValue::kMaxMembers)));
}

TEST(DataJson, DeepOrRandomCborIsRefusedWithoutCrashing) {
  std::string deep(1000000, '\x81');  // arrays of one array, a million deep
  // The innermost array gets the integer 0 as its one item, which makes the input well formed and
  // leaves its depth as the reason to refuse it.
  deep += '\x00';
  EXPECT_FALSE(JsonValue::ParseCbor(deep));

  // The fixed seed gives the same inputs on every run, so a crash can be repeated.
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 1 to 64. The parse results are ignored because random bytes can be valid
    // CBOR, as the single byte 05 is the integer 5.
    std::string bytes(1 + random() % 64, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    (void)JsonValue::ParseCbor(bytes);
  }
}
