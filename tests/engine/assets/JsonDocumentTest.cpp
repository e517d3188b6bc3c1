/*
 * Holds json_text::ParseDocument to nlohmann::json as the reference: what a text gives in the
 * general parser, a value or an error message, the document must give as well. Matches walks both
 * results side by side, and a later test puts the same questions to both and compares the answers
 * as strings. The template tests go one level up, loading a file through Resources and building
 * the same JSON in code. The last test reads colours through DocumentReadReflector, with the
 * document kept alive while the reader uses it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/assets/JsonReflect.h"
#include "engine/assets/JsonText.h"
#include "engine/assets/Resources.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

using namespace engine;
using json_text::Document;
using json_text::Value;
using nlohmann::json;

namespace {

// The document's value is the general parser's, read straight from the document (not through
// ToJson): the same kind at every level, the same bits in every float, the same keys.
::testing::AssertionResult Matches(const Value& v, const json& j, const std::string& at = "") {
    // `at` grows on the way down, so a wrong 2 in {"a":[1,2]} is reported at '.a[1]'.
    auto fail = [&](const char* what) { return ::testing::AssertionFailure() << what << " differs at '" << at << "'"; };
    switch (j.type()) {
    case json::value_t::null: return v.is_null() ? ::testing::AssertionSuccess() : fail("kind");
    case json::value_t::boolean:
        return v.is_boolean() && v.get<bool>() == j.get<bool>() ? ::testing::AssertionSuccess() : fail("boolean");
    // nlohmann reads a whole number without a minus sign as unsigned and one with it as signed, so
    // 0 must come back unsigned and -0 as an Integer.
    case json::value_t::number_integer:
        return v.kind() == Value::Kind::Integer && v.get<int64_t>() == j.get<int64_t>() ? ::testing::AssertionSuccess()
                                                                                       : fail("integer");
    case json::value_t::number_unsigned:
        return v.is_number_unsigned() && v.get<uint64_t>() == j.get<uint64_t>() ? ::testing::AssertionSuccess()
                                                                               : fail("unsigned");
    case json::value_t::number_float: {
        if (!v.is_number_float()) return fail("kind");
        const double x = v.get<double>(), y = j.get<double>();
        // Comparing the bytes tells -0.0 from 0.0, which == would call equal.
        return std::memcmp(&x, &y, sizeof x) == 0 ? ::testing::AssertionSuccess() : fail("float");
    }
    case json::value_t::string:
        return v.is_string() && v.get<std::string>() == j.get<std::string>() ? ::testing::AssertionSuccess()
                                                                             : fail("string");
    case json::value_t::array:
        if (!v.is_array() || v.size() != j.size()) return fail("list");
        for (size_t i = 0; i < j.size(); ++i)
            if (auto r = Matches(v[i], j[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    case json::value_t::object:
        // Unlike for lists, the sizes are not compared: each key of j must be found with the right
        // value and the walk over v must meet no foreign key, but a member met twice in that walk
        // would pass.
        if (!v.is_object()) return fail("kind");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const Value* member = v.Find(it.key());
            if (!member) return fail("keys");
            if (auto r = Matches(*member, *it, at + "." + it.key()); !r) return r;
        }
        // Every member written is one of the general parser's keys.
        for (const Value& member : v)
            if (!j.contains(member.key())) return fail("keys");
        return ::testing::AssertionSuccess();
    // Left for binary and discarded values, which a successful parse of JSON text does not yield.
    default: return fail("kind");
    }
}

TEST(JsonDocument, ReadsEveryTextAsTheGeneralParser) {
    // The long whole numbers sit at the edges: 18446744073709551615 is the largest uint64_t and
    // -9223372036854775808 the smallest int64_t. One step beyond either, 18446744073709551616 and
    // -9223372036854775809, nlohmann turns them into floats.
    const std::string texts[] = {
        "0", "-0", "18446744073709551615", "-9223372036854775808", "2.5e-3", "4.9e-324", "true", "null", R"("")",
        R"("esc \" \\ \/ \b \f \n \r \t end")", R"("\u00e9\ud83d\ude00\u0000")", "\"caf\xc3\xa9\"",
        R"([1, 2.5, "x", [], {}, [[{"a": [null]}]]])", R"({"b":1,"a":{"c":[true,null]},"d":"long enough for the heap"})",
        R"({"k":1,"k":[2]})",          // a repeated key reads as its last value
        R"({"k":{"x":1},"j":2,"k":3})", // also when an earlier one held values of its own
        // Runs of spaces shorter than, as long as and longer than eight, up to the very end.
        "[\n" + std::string(17, ' ') + "1,\t " + std::string(9, ' ') + "{ \"a\" :" + std::string(8, ' ') + "2}" +
            std::string(7, ' ') + "]" + std::string(16, ' '),
        // Left to the general parser and read back into a document:
        "\xef\xbb\xbf{\"bom\":[1]}", "18446744073709551616", "[-9223372036854775809, \"\\u00e9\"]",
    };
    for (const std::string& text : texts) {
        const Document doc = json_text::ParseDocument(text);
        EXPECT_TRUE(Matches(doc.Root(), json::parse(text))) << text;
        EXPECT_EQ(doc.Root().ToJson(), json::parse(text)) << text;
    }
    for (auto& entry : std::filesystem::recursive_directory_iterator(SKYACE_ASSETS_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(Matches(json_text::ParseDocument(text).Root(), json::parse(text))) << entry.path();
    }
}

TEST(JsonDocument, RefusesWhatTheGeneralParserRefusesWithItsErrors) {
    for (const std::string text : {"", "[1,]", "{\"a\" 1}", "\"open", "\"\\ud83d\"", "1e400", "[1]]"}) {
        std::string expected, got;
        try {
            const json value = json::parse(text);
        } catch (const std::exception& e) {
            expected = e.what();
        }
        try {
            const Document doc = json_text::ParseDocument(text);
        } catch (const std::exception& e) {
            got = e.what();
        }
        // Without this check a text that both parsers accept would pass, since two empty messages
        // are equal.
        EXPECT_NE(expected, "") << text;
        EXPECT_EQ(got, expected) << text;
    }
    // nlohmann sets no nesting limit and reads these 100 levels, so this refusal is the document
    // parser's own and has no reference message to compare with.
    EXPECT_THROW(json_text::ParseDocument(std::string(100, '[') + std::string(100, ']')), std::runtime_error);
}

TEST(JsonDocument, StringsSurviveTheDocumentBeingMoved) {
    // Short texts sit inside a string object, which a move would copy elsewhere.
    const std::string texts[] = {R"("ab")", R"(["a\nb","cd"])", R"({"k":"v"})"};
    for (const std::string& text : texts) {
        Document moved = json_text::ParseDocument(text);
        // Taking the result of ParseDocument into `moved` need not move anything here, so the
        // explicit std::move is what puts the strings at a new address before they are read.
        Document doc = std::move(moved);
        EXPECT_EQ(doc.Root().ToJson(), json::parse(text)) << text;
    }
}

// What a loader asks of a value, answered alike by the document and by nlohmann::json: the
// value, or the very message of the error.
TEST(JsonDocument, AnswersAndErrorsAreTheGeneralParsers) {
    // BOTH writes one expression out as two lambdas, the first on a Value and the second on a
    // nlohmann::json, so the two sides cannot drift apart. Each question ends in a string, which
    // lets values and error messages be compared alike.
    const struct {
        const char* text;
        std::function<std::string(const Value&)> document;
        std::function<std::string(const json&)> general;
    } cases[] = {
#define BOTH(expr) [](const Value& j) { return expr; }, [](const json& j) { return expr; }
        {"5", BOTH(j.template get<std::string>())},
        {"\"5\"", BOTH(std::to_string(j.template get<float>()))},
        {"true", BOTH(std::to_string(j.template get<float>()))},
        {"3.75", BOTH(std::to_string(j.template get<int>()))},
        {"-2", BOTH(std::to_string(j.template get<uint64_t>()))},
        {"1", BOTH(std::to_string(j.template get<bool>()))},
        {"null", BOTH(std::to_string(j.template get<double>()))},
        {R"({"a":1})", BOTH(std::to_string(j.at("a").template get<int>()))},
        {R"({"a":1})", BOTH(std::to_string(j.at("b").template get<int>()))},
        {R"({"name":"N"})", BOTH(j.value("name", std::string("fallback")))},
        {R"({"other":"N"})", BOTH(j.value("name", std::string("fallback")))},
        {R"({"name":7})", BOTH(j.value("name", std::string("fallback")))},
        {"[1]", BOTH(j.value("name", std::string("fallback")))},
        {R"([true,"x",{}])", BOTH(json_text::Describe(j))},
        {R"({"k":1,"k":2})", BOTH(json_text::Describe(j) + " " + json_text::Describe(*json_text::Member(j, "k")))},
        {R"("k")", BOTH(std::to_string(json_text::Member(j, "k") == nullptr))},
#undef BOTH
    };
    // The prefix keeps an error apart from an answer that happens to have the same text.
    auto answer = [](auto&& ask) -> std::string {
        try {
            return ask();
        } catch (const std::exception& e) {
            return std::string("error: ") + e.what();
        }
    };
    // The rows mix conversions with refusals: 3.75 as an int gives 3, true as a float 1.000000 and
    // -2 as a uint64_t wraps to 18446744073709551614, while null as a double is an error on both
    // sides.
    for (auto& c : cases) {
        const Document doc = json_text::ParseDocument(c.text);
        const json general = json::parse(c.text);
        EXPECT_EQ(answer([&] { return c.document(doc.Root()); }), answer([&] { return c.general(general); })) << c.text;
    }
}

// A template file's mistakes are reported as when the same objects are built from JSON in code.
class DocumentTemplateTest : public testing_support::EngineTest {
protected:
    std::string AssetsDir() const override { return m_Assets.path(); }
    void Put(const std::string& path, const std::string& text) { m_Assets.PutResource(path, text); }
    testing_support::TempDir m_Assets;
};

TEST_F(DocumentTemplateTest, MistakesReadTheSameFromAFileAsFromCode) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"name":"A","position":[1,"x",3]})", "type must be number, but is string"},
        {R"({"name":"A","scale":[1,2]})", "'scale' must be [x, y, z]"},
        {R"({"name":"A","active":1})", "type must be boolean, but is number"},
        {R"({"name":"A","layer":true})", "type must be string, but is boolean"},
        {R"({"name":"A","id":"x","children":[{"name":"B","id":"x"}]})", "duplicate id 'x'"},
        {R"({"name":"A","components":[{"kind":"Camera"}]})", "every component needs a \"type\""},
        {R"({"name":"A","components":{"type":"Camera"}})", "'components' must be a list"},
        {R"({"name":"A","components":[{"type":"Camera","fieldOfView":"wide"}]})",
         "fieldOfView': expected a number, got the string \"wide\""},
        {R"({"name":"A","children":[{"prefab":7}]})", "type must be string, but is number"},
    };
    int n = 0;
    for (auto& c : cases) {
        // A failed load is remembered: each case has a file of its own.
        const std::string path = "Bad" + std::to_string(n++);
        Put(path, c.text);
        std::string fromFile, fromCode;
        try {
            engine().resources().Load(path);
        } catch (const AssetError& e) {
            // Only AssetError is caught for the file, so an exception of another kind leaving Load
            // fails the test. The code side below accepts any std::exception.
            fromFile = e.what();
        }
        try {
            engine().resources().BuildObjects(json::array({json::parse(c.text)}), "code");
        } catch (const std::exception& e) {
            fromCode = e.what();
        }
        // If nothing was thrown the string is still empty and the search fails, so an accepted
        // mistake is noticed too. Only a fragment is sought, which leaves each side free to add
        // its own context.
        EXPECT_NE(fromFile.find(c.message), std::string::npos) << c.text << ": " << fromFile;
        EXPECT_NE(fromCode.find(c.message), std::string::npos) << c.text << ": " << fromCode;
    }
}

TEST_F(DocumentTemplateTest, ARepeatedKeyInAFileKeepsItsLastValue) {
    // The key is repeated at two levels, in the object and in its component, because both have to
    // keep the last value: Cam rather than First, 75 rather than 30.
    Put("Twice", R"({"name":"First","name":"Cam","components":[{"type":"Camera","fieldOfView":30,"fieldOfView":75}]})");
    auto* t = engine().resources().TryLoadTemplate("Twice");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name, "Cam");
    ASSERT_NE(t->GetComponent<Camera>(), nullptr);
    EXPECT_EQ(t->GetComponent<Camera>()->fieldOfView, 75.0f);
}

} // namespace

namespace {

struct Tint {
    Color color;
    void Reflect(Reflector& r) { r.Field("color", color); }
};

TEST(JsonDocument, ColoursReadTheirHexDigitsAndRefuseOtherText) {
    // Each pair of hex digits is one channel divided by 255: 80 is 128 and gives 128 / 255.0f, and
    // without a fourth pair alpha is 1. In "#+f 0 0" the pairs are "+f", " 0" and " 0", that is
    // 15, 0 and 0. A null `error` marks a text that must be read.
    const struct {
        const char* text;
        Color expected;
        const char* error;
    } cases[] = {
        {"#ff8040", {1.0f, 128 / 255.0f, 64 / 255.0f, 1.0f}, nullptr},
        {"#FF804080", {1.0f, 128 / 255.0f, 64 / 255.0f, 128 / 255.0f}, nullptr},
        {"#+f 0 0", {15 / 255.0f, 0.0f, 0.0f, 1.0f}, nullptr}, // what stoi makes of a sign or a space
        {"#gg0000", {}, "bad colour #gg0000"},
        {"#ff80", {}, "expected #rrggbb or #rrggbbaa, got #ff80"},
    };
    for (auto& c : cases) {
        // Braces whose entries are all pairs led by a string make an object in nlohmann::json, so
        // the text is {"color":"#ff8040"} and not a list.
        const Document doc = json_text::ParseDocument(json{{"color", c.text}}.dump());
        Tint tint;
        DocumentReadReflector reader(doc.Root());
        std::string error;
        try {
            // The null name reads the document's root itself as the Tint, not a member of it.
            reader.Field(nullptr, tint);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        if (c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
            continue;
        }
        EXPECT_EQ(error, "") << c.text;
        EXPECT_EQ(tint.color.r, c.expected.r) << c.text;
        EXPECT_EQ(tint.color.g, c.expected.g) << c.text;
        EXPECT_EQ(tint.color.b, c.expected.b) << c.text;
        EXPECT_EQ(tint.color.a, c.expected.a) << c.text;
    }
}

} // namespace
