#include <gtest/gtest.h>

#include <string>

#include "support/EngineFixture.h"

using namespace testing_support;

namespace {

class RegisteredTypesTest : public EngineTest {};

// A template may name any registered class, and instantiating it copies every component: a class
// whose copy is of another class (its base's, say) would lose its fields and its behaviour.
TEST_F(RegisteredTypesTest, EveryClassATemplateMayNameIsMadeAndCopiedAsItself) {
    for (const std::string& name : engine().types().Names()) {
        auto object = engine().types().Create(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(std::string(object->TypeName()), name);
        auto copy = object->CloneObject();
        ASSERT_NE(copy, nullptr) << name << " cannot be copied";
        EXPECT_EQ(std::string(copy->TypeName()), name) << name << " is copied as another class";
    }
}

} // namespace
