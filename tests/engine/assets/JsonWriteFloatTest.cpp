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

TEST(JsonWriteFloat, NonFiniteValuesStayNonFinite) {
    Numbers n{{std::numeric_limits<float>::infinity(), std::nanf("")}};
    engine::JsonWriteReflector writer;
    writer.Field(nullptr, n);
    EXPECT_TRUE(std::isinf(writer.Result()["values"][0].get<double>()));
    EXPECT_TRUE(std::isnan(writer.Result()["values"][1].get<double>()));
}

} // namespace
