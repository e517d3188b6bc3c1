#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/assets/JsonReflect.h"
#include "engine/assets/JsonText.h"

using namespace engine;

namespace {

std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonText, DepthCountsListsAndObjectsButNotBracketsInStrings) {
    EXPECT_EQ(json_text::NestingDepth("1"), 0u);
    EXPECT_EQ(json_text::NestingDepth(R"({"a":[1,{"b":[]}]})"), 4u);
    EXPECT_EQ(json_text::NestingDepth(R"(["[[[[", "\"[[", {}])"), 2u);
    // Counting stops just past the limit, so a huge input is refused without being walked.
    EXPECT_EQ(json_text::NestingDepth(Nested(100000), 64), 65u);
}

TEST(JsonText, ParseRefusesTextNestedBeyondTheLimit) {
    EXPECT_NO_THROW(json_text::Parse(Nested(json_text::MAX_DEPTH)));
    for (size_t depth : {json_text::MAX_DEPTH + 1, size_t{100000}}) {
        try {
            json_text::Parse(Nested(depth));
            ADD_FAILURE() << depth << " levels were parsed";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 64"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(json_text::Parse("{\"a\":"), nlohmann::json::parse_error);
}

TEST(JsonText, DescribeGivesTheKindAndAShortPrefixNeverTheWholeValue) {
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
            EXPECT_EQ(n.count, 7) << c.number;
        } else {
            EXPECT_EQ(why, "") << c.number;
            EXPECT_EQ(n.count, c.value) << c.number;
        }
    }
}

TEST(JsonReadNumbers, AFloatFieldRefusesNumbersThatWouldReadAsInfinity) {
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
        if (c.read) EXPECT_TRUE(std::isfinite(n.amount)) << c.number;
        else EXPECT_EQ(why, std::string("field 'amount': number out of range, got the number ") +
                                nlohmann::json::parse(c.number).dump());
    }
}

TEST(JsonReadNumbers, AVariantTakesTheSameRanges) {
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
    const nlohmann::json j = nlohmann::json::parse(R"({"items":[{"count":1},{"count":1e10}]})");
    JsonReadReflector reader(j);
    try {
        reader.Field(nullptr, h);
        ADD_FAILURE() << "read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "field 'items[1].count': integer out of range");
    }
}

} // namespace
