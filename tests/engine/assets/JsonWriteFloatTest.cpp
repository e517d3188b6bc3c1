/*
 * Round-trips a list of floats through JsonWriteReflector and JsonReadReflector, comparing both
 * the exact text and the exact values, and checks that a non-finite float stops the write with an
 * error naming the list element.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/assets/JsonReflect.h"

namespace {

struct Numbers {
    std::vector<float> values;
    void Reflect(engine::Reflector& r) { r.Field("values", values); }
};

TEST(JsonWriteFloat, WritesTheShortestTextThatReadsBackTheSameFloat) {
    // The last literal is 2^24 + 1, which a float cannot hold; it is already 16777216 here, which
    // is why the expected text ends that way.
    Numbers n{{0.1f, 12.5f, 1234.56f, -0.3f, 1e-7f, 3.4028235e38f, 0.0f, 16777217.0f}};
    engine::JsonWriteReflector writer;
    writer.Field(nullptr, n);
    EXPECT_EQ(writer.Result().dump(), R"({"values":[0.1,12.5,1234.56,-0.3,1e-07,3.4028235e+38,0.0,16777216.0]})");

    Numbers back;
    const nlohmann::json text = nlohmann::json::parse(writer.Result().dump());
    engine::JsonReadReflector reader(text);
    reader.Field(nullptr, back);
    EXPECT_EQ(back.values, n.values);
}

TEST(JsonWriteFloat, NonFiniteValuesAreRefusedNamingTheField) {
    // JSON has no infinity or NaN: written, they would come back as null and sink the whole file.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::nanf("")}) {
        // The good value comes first, so the error has to name index 1 and not merely the field.
        Numbers n{{1.0f, bad}};
        engine::JsonWriteReflector writer;
        try {
            writer.Field(nullptr, n);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("field 'values[1]'"), std::string::npos) << e.what();
        }
    }
}

} // namespace
