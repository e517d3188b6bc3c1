/*
 * Tests the json_text helpers and the reading of numbers into reflected fields, with
 * nlohmann::json::parse as the yardstick. TryQuickParse must either produce exactly that parser's
 * value or return false, and Parse must then give the general parser's value or its very message.
 * SameValue does the comparing, as the library's own == is too lenient about kinds. The field
 * tests pass small texts through Read, which turns a refusal into a string, and also look at what
 * was left in the record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/assets/JsonReflect.h"
#include "engine/assets/JsonText.h"

using namespace engine;

namespace {

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, DepthCountsListsAndObjectsButNotBracketsInStrings) {
    EXPECT_EQ(json_text::NestingDepth("1"), 0u);
    // Object, list, object, list: the innermost [] is the fourth level although it is empty.
    EXPECT_EQ(json_text::NestingDepth(R"({"a":[1,{"b":[]}]})"), 4u);
    // The escaped quote must not end the second string, or the two brackets after it would be
    // counted. What remains is the outer list and the {} in it.
    EXPECT_EQ(json_text::NestingDepth(R"(["[[[[", "\"[[", {}])"), 2u);
    // Counting stops just past the limit, so a huge input is refused without being walked.
    EXPECT_EQ(json_text::NestingDepth(Nested(100000), 64), 65u);
}

TEST(JsonText, ParseRefusesTextNestedBeyondTheLimit) {
    EXPECT_NO_THROW(json_text::Parse(Nested(json_text::MAX_DEPTH)));
    for (size_t depth : {json_text::MAX_DEPTH + 1, size_t{100000}}) {
        try {
            // nlohmann's exceptions do not derive from std::runtime_error, so an error from the
            // general parser would escape the catch below and fail the test: the refusal has to be
            // the depth check's own.
            json_text::Parse(Nested(depth));
            ADD_FAILURE() << depth << " levels were parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(json_text::Parse("{\"a\":"), nlohmann::json::parse_error);
}

// Same kind at every level (a whole number kept signed or unsigned, never as a float) and the same
// bits in every float: == alone would call 1 and 1.0 equal.
::testing::AssertionResult SameValue(const nlohmann::json& a, const nlohmann::json& b, const std::string& at = "") {
    if (a.type() != b.type()) return ::testing::AssertionFailure() << "kind differs at '" << at << "'";
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "size differs at '" << at << "'";
        for (size_t i = 0; i < a.size(); ++i)
            if (auto r = SameValue(a[i], b[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "keys differ at '" << at << "'";
        // Both iterators can walk together because nlohmann::json keeps its object keys sorted,
        // and the sizes compared above keep ib from running past its end.
        for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
            if (ia.key() != ib.key()) return ::testing::AssertionFailure() << "keys differ at '" << at << "'";
            if (auto r = SameValue(*ia, *ib, at + "." + ia.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0)
            return ::testing::AssertionFailure() << "bits differ at '" << at << "': " << x << " vs " << y;
        return ::testing::AssertionSuccess();
    }
    // The kinds are equal by now and only null, booleans, strings and whole numbers are left, for
    // which == is exact.
    if (a != b) return ::testing::AssertionFailure() << "value differs at '" << at << "'";
    return ::testing::AssertionSuccess();
}

TEST(JsonQuickParse, ReadsWellFormedTextExactlyAsTheGeneralParser) {
    // The numbers include the limits of both 64-bit kinds, and 9223372036854775808, one past the
    // largest int64_t, which must be kept as unsigned. 1.7976931348623157e308 is the largest
    // double and 4.9e-324 the smallest above zero.
    const char* texts[] = {
        "0", "-0", "7", "-7", "18446744073709551615", "-9223372036854775808", "9223372036854775808",
        "0.1", "-0.0", "1e5", "1E+5", "2.5e-3", "3.4028235e38", "1.7976931348623157e308", "4.9e-324",
        "0.30000000000000004", "123456789.123456789", "true", "false", "null", R"("")", R"("plain")",
        R"("esc \" \\ \/ \b \f \n \r \t end")", R"("\u00e9\u0041\u20AC\ud83d\ude00\u0000 \u7FFF")", "\"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x98\x80\"",
        "[]", "{}", " \t\r\n[ 1 , 2.5 , \"x\" , [ ] , { } ] \n", R"({"b":1,"a":{"c":[true,null]}})",
        R"({"k":1,"k":[2]})", // a repeated key keeps the last value
        R"([[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]])",
    };
    for (const char* text : texts) {
        nlohmann::json quick;
        // The quick path has to read these itself: declining would still give the right value
        // through Parse, but fails here.
        ASSERT_TRUE(json_text::TryQuickParse(text, quick)) << text;
        EXPECT_TRUE(SameValue(quick, nlohmann::json::parse(text))) << text;
        EXPECT_TRUE(SameValue(json_text::Parse(text), nlohmann::json::parse(text))) << text;
    }
    nlohmann::json quick;
    EXPECT_TRUE(json_text::TryQuickParse(Nested(json_text::MAX_DEPTH), quick));
}

// Numbers take exact shortcuts where the digits allow; every number, shortcut or not, must read as
// the very same value of the same kind as the general parser's.
TEST(JsonQuickParse, ReadsNumbersToTheSameBitsAsTheGeneralParser) {
    // The fixed numbers lie around changes in digit count, such as 18 nines and the 19-digit
    // 1000000000000000000. 9007199254740993.0 is 2^53 + 1, which no double holds: it is halfway
    // between two and rounds to 9007199254740992.
    std::vector<std::string> numbers = {
        "999999999999999999", "1000000000000000000", "9999999999999999999", "-999999999999999999",
        "-1000000000000000000", "0.000123", "1.500", "-0.0", "0.0", "123456789012345.6", "1234567890123456.7",
        "0.1234567890123456789012", "0.12345678901234567890123", "1.0000000000000000000000001",
        "9007199254740993.0", "0.30000000000000004", "000", "00.5"};
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::string n = rng() % 2 ? "-" : "";
        // One to 20 digits before the point and none to 25 after it. Twenty digits can exceed the
        // largest uint64_t, 18446744073709551615, so whole numbers that only fit a float come up
        // too.
        const int whole = 1 + static_cast<int>(rng() % 20), places = static_cast<int>(rng() % 26);
        n += static_cast<char>('1' + rng() % 9);
        for (int d = 1; d < whole; ++d) n += static_cast<char>('0' + rng() % 10);
        // A quarter of the numbers get a zero whole part with the sign kept, giving forms such as
        // -0.0042.
        if (rng() % 4 == 0) n = n[0] == '-' ? "-0" : "0";
        if (places > 0) {
            n += '.';
            for (int d = 0; d < places; ++d) n += static_cast<char>('0' + rng() % 10);
        }
        if (rng() % 8 == 0) {
            n += 'e';
            // The cast comes before the subtraction because rng() is unsigned: the exponent runs
            // from -20 to 19, where 3 - 20 would otherwise wrap.
            n += std::to_string(static_cast<int>(rng() % 40) - 20);
        }
        numbers.push_back(n);
    }
    for (const std::string& n : numbers) {
        const std::string text = "[" + n + "]";
        nlohmann::json quick, general;
        try {
            general = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception&) {
            // Only "000" and "00.5" get here: the generated numbers have no extra leading zeros
            // and stay below 10^39, far inside the range of a double.
            EXPECT_FALSE(json_text::TryQuickParse(text, quick)) << n; // "000": malformed
            continue;
        }
        if (json_text::TryQuickParse(text, quick)) EXPECT_TRUE(SameValue(quick, general)) << n;
        else EXPECT_TRUE(SameValue(json_text::Parse(text), general)) << n;
    }
}

TEST(JsonQuickParse, LeavesEverythingElseToTheGeneralParserWithItsOwnErrors) {
    const struct {
        // A string_view carries its length, so the row with a NUL keeps all five characters. Among
        // the ill-formed UTF-8 rows, \xc0\xaf is an overlong form, \xed\xa0\x80 encodes a
        // surrogate and \xf4\x90\x80\x80 lies above U+10FFFF.
        std::string_view text;
        bool valid; // the general parser reads it (the quick path only declines)
    } cases[] = {
        {"", false}, {"   ", false}, {"[1,]", false}, {"{\"a\":1,}", false}, {"[1 2]", false},
        {"{\"a\" 1}", false}, {"{a:1}", false}, {"01", false}, {"-", false}, {"1.", false}, {".5", false},
        {"1e", false}, {"+1", false}, {"tru", false}, {"nul", false}, {"truex", false}, {"[1]]", false},
        {"\"open", false}, {"\"tab\there\"", false}, {"\"\\x\"", false}, {"\"\xc3\"", false},
        {"\"\xc0\xaf\"", false}, {"\"\xed\xa0\x80\"", false}, {"\"\xf4\x90\x80\x80\"", false},
        {"\"\xff\"", false}, {"1e400", false}, {std::string_view("[1]\0x", 5), true}, // the general parser stops at a NUL
        {"\"\\ud83d\"", false}, {"\"\\ude00\"", false}, {"\"\\ud83d\\u0041\"", false}, {"\"\\ud83dx\"", false},
        {"\"\\u12g4\"", false}, {"\"\\u12\"", false}, {"\xef\xbb\xbf[1]", true}, {"18446744073709551616", true},
        {"-9223372036854775809", true},
    };
    for (auto& c : cases) {
        const std::string text(c.text);
        nlohmann::json quick;
        // Declining is required for the valid rows too: the byte order mark, the NUL and the whole
        // numbers beyond 64 bits belong to the general parser, and Parse must still read them.
        EXPECT_FALSE(json_text::TryQuickParse(text, quick)) << text;
        if (c.valid) {
            EXPECT_TRUE(SameValue(json_text::Parse(text), nlohmann::json::parse(text))) << text;
            continue;
        }
        std::string expected, got;
        try {
            const nlohmann::json value = nlohmann::json::parse(text);
        } catch (const std::exception& e) {
            expected = e.what();
        }
        try {
            const nlohmann::json value = json_text::Parse(text);
        } catch (const std::exception& e) {
            got = e.what();
        }
        EXPECT_NE(expected, "") << text;
        EXPECT_EQ(got, expected) << text;
    }
    nlohmann::json quick;
    EXPECT_FALSE(json_text::TryQuickParse(Nested(json_text::MAX_DEPTH + 1), quick));
}

TEST(JsonQuickParse, ReadsEveryShippedFileAsTheGeneralParserDoes) {
    // Counted so that an empty or wrong folder fails the test, where the loop alone would pass
    // without comparing anything.
    size_t files = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(SKYACE_ASSETS_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json quick;
        ASSERT_TRUE(json_text::TryQuickParse(text.str(), quick)) << entry.path();
        EXPECT_TRUE(SameValue(quick, nlohmann::json::parse(text.str()))) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0u) << "no asset files found under " << SKYACE_ASSETS_DIR;
}

TEST(JsonText, DiscardLeavesNullAtAnyDepth) {
    // Deeper than Discard takes apart itself: the rest is left to the library's own teardown.
    // (Not thousands deep: the library copies and frees recursively, which a sanitizer's larger
    // stack frames would overflow.)
    nlohmann::json deep = 1;
    // Each round moves the old value into a new list and assigns that list back, so the 1 ends up
    // under 192 levels when the limit is 64.
    for (size_t i = 0; i < 3 * json_text::MAX_DEPTH; ++i) deep = nlohmann::json::array({std::move(deep), "x"});
    const nlohmann::json values[] = {json_text::Parse(R"({"a":[1,{"b":["long enough to be on the heap"]}],"c":{}})"),
                                     deep, json_text::Parse(Nested(json_text::MAX_DEPTH)), 5, "text"};
    for (const auto& original : values) {
        nlohmann::json v = original;
        json_text::Discard(v);
        EXPECT_TRUE(v.is_null()) << original.type_name();
    }
}

TEST(JsonText, DescribeGivesTheKindAndAShortPrefixNeverTheWholeValue) {
    // Lists and objects are told by their size alone, so nothing inside them shows. A string is
    // cut after 40 characters and marked with dots, while "Body_9" is short enough to appear
    // whole.
    const struct {
        nlohmann::json value;
        std::string text;
    } cases[] = {
        {nlohmann::json::parse("[1,2,3]"), "a list of 3 entries"},
        {nlohmann::json::parse("[[]]"), "a list of 1 entry"},
        {nlohmann::json::parse(R"({"a":1,"b":2})"), "an object with 2 keys"},
        {"Body_9", "the string \"Body_9\""},
        {std::string(5000, 'x'), "the string \"" + std::string(40, 'x') + "\"..."},
        {1e10, "the number 10000000000.0"},
        {nullptr, "null"},
        {true, "true"},
    };
    for (auto& c : cases) EXPECT_EQ(json_text::Describe(c.value), c.text);
}

// The defaults differ from the values the tests read, so an untouched field can be told from a
// written one.
struct Numbers {
    int count = 7;
    float amount = 0.5f;
    Variant any;
    void Reflect(Reflector& r) {
        r.Field("count", count);
        r.Field("amount", amount);
        r.Field("any", any);
    }
};

// Reads `text` into a fresh record; the error message, or "" when it was read.
std::string Read(const std::string& text, Numbers& out) {
    const nlohmann::json j = nlohmann::json::parse(text);
    JsonReadReflector reader(j);
    try {
        // The null name makes the text's root the record, so errors name 'count' with nothing in
        // front. An exception that is not a runtime_error, such as nlohmann's own type errors, is
        // not turned into a message and fails the test.
        reader.Field(nullptr, out);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(JsonReadNumbers, AnIntFieldTakesExactlyTheWholeNumbersAnIntHolds) {
    const struct {
        const char* number;
        int value;       // when read
        const char* why; // the refusal, else ""
    } cases[] = {
        {"2147483647", 2147483647, ""},
        {"-2147483648", -2147483648, ""},
        {"3.0", 3, ""},
        {"-2147483648.0", -2147483648, ""},
        {"2147483648", 0, "integer out of range"},
        {"-2147483649", 0, "integer out of range"},
        {"1e10", 0, "integer out of range"},
        {"3000000000.0", 0, "integer out of range"},
        {"-3e9", 0, "integer out of range"},
        {"1e300", 0, "integer out of range"},
        {"9223372036854775808", 0, "integer out of range"},  // stored unsigned by the parser
        {"18446744073709551615", 0, "integer out of range"}, // would wrap to -1
        {"1.5", 0, "expected an integer, got the number 1.5"},
        {"\"12\"", 0, "expected an integer, got the string \"12\""},
        {"[[[1]]]", 0, "expected an integer, got a list of 1 entry"},
    };
    for (auto& c : cases) {
        Numbers n;
        const std::string why = Read(std::string(R"({"count":)") + c.number + "}", n);
        if (*c.why) {
            EXPECT_EQ(why, std::string("field 'count': ") + c.why) << c.number;
            // A refusal must leave the field alone: anything but the default 7 would mean that a
            // converted value was stored before the range was checked.
            EXPECT_EQ(n.count, 7) << c.number;
        } else {
            EXPECT_EQ(why, "") << c.number;
            EXPECT_EQ(n.count, c.value) << c.number;
        }
    }
}

TEST(JsonReadNumbers, AFloatFieldRefusesNumbersThatWouldReadAsInfinity) {
    // As a double, 3.4028235e38 is slightly above the largest float, about 3.40282347e38 when
    // rounded, yet it converts to exactly that float. Comparing the double with the largest float
    // would refuse it, so what counts is whether the converted value is finite.
    const struct {
        const char* number;
        bool read;
    } cases[] = {
        {"12.5", true},
        {"3.4028235e38", true}, // the text written for the largest float reads back as it
        {"-3.4028235e38", true},
        {"18446744073709551615", true},
        {"1e39", false},
        {"-1e39", false},
        {"1e308", false},
    };
    for (auto& c : cases) {
        Numbers n;
        const std::string why = Read(std::string(R"({"amount":)") + c.number + "}", n);
        EXPECT_EQ(why.empty(), c.read) << c.number << ": " << why;
        // The refusal quotes the number as nlohmann prints it, so the expected text comes from
        // dump(): 1e39 appears as 1e+39.
        if (c.read) EXPECT_TRUE(std::isfinite(n.amount)) << c.number;
        else EXPECT_EQ(why, std::string("field 'amount': number out of range, got the number ") +
                                nlohmann::json::parse(c.number).dump());
    }
}

TEST(JsonReadNumbers, AVariantTakesTheSameRanges) {
    // Cut down to an int, the first would become -1 and the second, 2^32 + 3, would become 3; the
    // third would be an infinite float. All must be refused, not stored changed.
    for (const char* number : {"18446744073709551615", "4294967299", "1e39"}) {
        Numbers n;
        EXPECT_NE(Read(std::string(R"({"any":)") + number + "}", n), "") << number;
    }
    Numbers n;
    EXPECT_EQ(Read(R"({"any":2147483647})", n), "");
    EXPECT_EQ(std::get<int>(n.any), 2147483647);
}

TEST(JsonReadNumbers, FieldsInListsAreNamedWithTheirIndex) {
    struct Holder {
        std::vector<Numbers> items;
        void Reflect(Reflector& r) { r.Field("items", items); }
    } h;
    // The first entry is read without trouble, so the index in the message must come from the
    // entry that failed, counted from zero.
    const nlohmann::json j = nlohmann::json::parse(R"({"items":[{"count":1},{"count":1e10}]})");
    JsonReadReflector reader(j);
    try {
        reader.Field(nullptr, h);
        // Nothing else would fail if the read succeeded, as the only expectation is in the catch.
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "field 'items[1].count': integer out of range");
    }
}

} // namespace
