/*
 * Checks how JSON fills plain structs and how structs turn back into JSON. A struct lists its
 * members in a Fields template, and FromJson, FromJsonText, ToJson and TableOf work from that
 * list. The fixture hooks the debug log while a test runs and collects the lines that are not
 * plain Log messages, so the tests can compare both the values read and the complaints made. The
 * last tests call the lower layers, ReadKey, FiniteFloat and the text parser, directly.
 */
#include <gtest/gtest.h>

#include "engine/data/record.h"
#include "engine/platform/debug.h"

namespace kiln {
namespace {

struct Inner {
  int count = 7;
  std::string label = "in";
  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("count", &Inner::count).add("label", &Inner::label);
  }
};

enum class Mode { A = 0, B = 1, C = 2 };

struct Outer {
  int number = 1;
  float ratio = 0.5f;
  double precise = 2.25;
  bool flag = false;
  std::string text = "default";
  Mode mode = Mode::A;
  Vector3 where{1, 2, 3};
  Color tint = Color::white();
  Inner inner;
  std::vector<Inner> items;
  std::vector<int> ids;
  template <class T>
  static void Fields(FieldTable<T>& t) {
    t.add("number", &Outer::number).add("ratio", &Outer::ratio).add("precise", &Outer::precise);
    t.add("flag", &Outer::flag).add("text", &Outer::text).add("mode", &Outer::mode).add("where", &Outer::where);
    t.add("tint", &Outer::tint).add("inner", &Outer::inner).add("items", &Outer::items).add("ids", &Outer::ids);
  }
};

class RecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The hook captures this, so TearDown has to remove it before the fixture is destroyed.
    hook_ = Debug::AddLogHook([this](LogType t, const std::string& m) {
      if (t != LogType::Log) lines.push_back(m);
    });
  }
  void TearDown() override { Debug::RemoveLogHook(hook_); }
  std::vector<std::string> lines;
  int hook_ = 0;
};

TEST_F(RecordTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  Outer o;
  ASSERT_TRUE(FromJson(Json::parse(R"({"number": 5, "unknown": [1, 2], "inner": {"label": "x"}})"), o));
  EXPECT_EQ(o.number, 5);
  EXPECT_EQ(o.text, "default");
  // An object for a nested record is merged into it: label is replaced while count, which the JSON
  // leaves out, stays 7.
  EXPECT_EQ(o.inner.count, 7);
  EXPECT_EQ(o.inner.label, "x");
  EXPECT_TRUE(o.items.empty());
  EXPECT_TRUE(lines.empty());
}

TEST_F(RecordTest, NumbersReadLeniently) {
  struct Case {
    const char* json;
    int number;
    float ratio;
  };
  // Quoted numbers, a decimal comma and surrounding spaces are accepted, 3.6 rounds to 4 instead
  // of being cut to 3, and true reads as 1.
  for (const Case& c : {Case{R"({"number": "12", "ratio": "0.25"})", 12, 0.25f},
                        Case{R"({"number": 3.6, "ratio": "0,75"})", 4, 0.75f},
                        Case{R"({"number": true, "ratio": 1})", 1, 1.0f},
                        Case{R"({"number": " 8 ", "ratio": -2})", 8, -2.0f}}) {
    Outer o;
    FromJson(Json::parse(c.json), o);
    EXPECT_EQ(o.number, c.number) << c.json;
    EXPECT_FLOAT_EQ(o.ratio, c.ratio) << c.json;
  }
  EXPECT_TRUE(lines.empty());
}

TEST_F(RecordTest, WrongTypesGiveTheDefaultAndOneLineEach) {
  Outer o;
  // Seven values are bad: number, flag, where, inner, items, the second id and tint, whose hex
  // text has five digits.
  FromJson(Json::parse(R"({"number": "twelve", "flag": [1], "where": "up", "inner": 5, "items": {"a": 1},
                           "ids": [1, "x", 3], "tint": "#ff000"})"), o, "cfg.json");
  EXPECT_EQ(o.number, 1);
  EXPECT_FALSE(o.flag);
  EXPECT_EQ(o.where, Vector3(1, 2, 3));
  EXPECT_EQ(o.inner.count, 7);
  EXPECT_TRUE(o.items.empty());
  // A bad element becomes 0 and is not dropped, so the 3 after it keeps its index.
  EXPECT_EQ(o.ids, (std::vector<int>{1, 0, 3}));
  EXPECT_EQ(o.tint, Color::white());
  EXPECT_EQ(lines.size(), 7u);
  for (const auto& l : lines) EXPECT_EQ(l.rfind("cfg.json.", 0), 0u) << l;
}

TEST_F(RecordTest, RoundTripThroughJson) {
  Outer o;
  o.number = -4;
  o.text = "quote \" and \\ and ünïcödé";
  o.mode = Mode::C;
  // 0.5 would be 127.5 in steps of 1/255, so the exact comparison of tint below would fail if
  // colours were saved as two-digit hex.
  o.tint = {0.5f, 0.25f, 1, 0.5f};
  o.items = {Inner{1, "a"}, Inner{2, "b"}};
  o.ids = {5, 6};
  Json j = ToJson(o);
  Outer back;
  ASSERT_TRUE(FromJsonText(j.dump(), back));
  EXPECT_EQ(back.number, -4);
  EXPECT_EQ(back.text, o.text);
  EXPECT_EQ(back.mode, Mode::C);
  EXPECT_EQ(back.tint, o.tint);
  ASSERT_EQ(back.items.size(), 2u);
  EXPECT_EQ(back.items[1].label, "b");
  EXPECT_EQ(back.ids, o.ids);
}

TEST_F(RecordTest, TextThatIsNotJsonLeavesTheRecordAlone) {
  Outer o;
  EXPECT_FALSE(FromJsonText("{not json", o, "bad.json"));
  // This text is valid JSON, but a record needs an object at the top level.
  EXPECT_FALSE(FromJsonText("[1, 2]", o, "list.json"));
  EXPECT_EQ(o.number, 1);
  EXPECT_EQ(lines.size(), 2u);
}

TEST_F(RecordTest, ColoursReadFromHexAndLists) {
  Outer o;
  FromJson(Json::parse(R"({"tint": "#ff8000"})"), o);
  EXPECT_NEAR(o.tint.g, 128 / 255.0f, 1e-6);
  FromJson(Json::parse(R"({"tint": [0, 1, 0]})"), o);
  EXPECT_EQ(o.tint, Color(0, 1, 0, 1));
  // The same record is read again, so g, b and a keep what the list before gave them: 1, 0 and 1.
  FromJson(Json::parse(R"({"tint": {"r": 0.5}})"), o);
  EXPECT_EQ(o.tint, Color(0.5f, 1, 0, 1));
}

}  // namespace
}  // namespace kiln

namespace kiln {
namespace {

TEST_F(RecordTest, NestedUnknownKeysAreNamedWithTheirPathWhereAsked) {
  Outer o;
  FieldContext ctx;
  ctx.where = "scene.json: objects[0].Outer";
  // Without this switch unknown keys pass silently, as the first test shows.
  ctx.warnUnknownKeys = true;
  Json j = Json::parse(R"({"inner": {"label": "x", "lable": "typo"}, "items": [{"count": 1}, {"cnt": 2}]})");
  TableOf<Outer>().Read(j, o, ctx);
  EXPECT_EQ(lines, (std::vector<std::string>{"scene.json: objects[0].Outer.inner: has no field \"lable\"",
                                             "scene.json: objects[0].Outer.items[1]: has no field \"cnt\""}));
}

TEST_F(RecordTest, ReadKeyKeepsTheFallbackForAMissingOrWrongValue) {
  FieldContext ctx;
  ctx.where = "f";
  Json j = Json::parse(R"({"name": {"x": 1}, "n": "12", "big": 1e300, "text": 5})");
  EXPECT_EQ(ReadKey<std::string>(j, "name", "dflt", ctx), "dflt");
  EXPECT_EQ(ReadKey<int>(j, "n", 0, ctx), 12);
  EXPECT_EQ(ReadKey<float>(j, "big", 2.0f, ctx), 2.0f);
  EXPECT_EQ(ReadKey<std::string>(j, "text", "", ctx), "5");
  EXPECT_EQ(ReadKey<int>(j, "missing", 3, ctx), 3);
  // A list has no keys, so the fallback comes back without a complaint; the two lines counted
  // below come from name and big.
  EXPECT_EQ(ReadKey<int>(Json::array(), "n", 4, ctx), 4);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "f.name: expected a text, got object");
  EXPECT_EQ(lines[1], "f.big: number out of range");
  EXPECT_FALSE(FiniteFloat(Json("nan")));
  EXPECT_FALSE(FiniteFloat(Json("-inf")));
  // 1e39 fits a double but lies beyond the largest float, about 3.4e38.
  EXPECT_FALSE(FiniteFloat(Json(1e39)));
  EXPECT_EQ(FiniteFloat(Json("2,5")), 2.5f);
}

TEST_F(RecordTest, SyntaxErrorsGiveLineAndColumnOnly) {
  Json j;
  std::string position;
  EXPECT_FALSE(ParseJsonText("{\"secret\": \"abc", j, position));
  // The text is 15 characters long, so the error is placed one past its end.
  EXPECT_EQ(position, "line 1, column 16");
  EXPECT_FALSE(ParseJsonText("{\n\n  \"a\": tru }", j, position));
  // The word breaks off at the space in column 11, where its last letter was due.
  EXPECT_EQ(position, "line 3, column 11");
  EXPECT_FALSE(ParseJson("{\"token\": \"s3cr", "cfg"));
  // ParseJsonText hands the position back without logging, so the single line comes from
  // ParseJson.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "cfg: not valid JSON (line 1, column 16)") << "no parser text, so no secret in the log";
}

}  // namespace
}  // namespace kiln
