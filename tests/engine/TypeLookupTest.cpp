// Component look-ups by class: the engine's own type chain and the per-class cache for interfaces
// must answer exactly what the language's run-time cast answers, for base classes, exact classes,
// interfaces at an offset inside the object and classes that never declared a type of their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class IHittable {
public:
    virtual ~IHittable() = default;
    virtual int Hits() const = 0;
};
class ISteerable {
public:
    virtual ~ISteerable() = default;
    virtual float Heading() const = 0;
};

class Craft : public Component {
    SKY_TYPE(Craft, Component)
};
// The interface comes first, so the component part is not at the start of the object.
class Fighter : public IHittable, public Craft {
    SKY_TYPE(Fighter, Craft)
public:
    int Hits() const override { return 3; }
};
class Ace : public Fighter, public ISteerable {
    SKY_TYPE(Ace, Fighter)
public:
    float Heading() const override { return 90; }
};
// Declares no type of its own: it reports Fighter's, yet is an ISteerable and Fighter is not.
class Undeclared : public Fighter, public ISteerable {
public:
    float Heading() const override { return 45; }
};
class Decoy : public Component, public ISteerable {
    SKY_TYPE(Decoy, Component)
public:
    float Heading() const override { return 0; }
};

// What a look-up must find: the language's own answer.
template <class T> T* Expected(Component* c) { return dynamic_cast<T*>(c); }

class TypeLookupTest : public EngineTest {};

} // namespace

TEST_F(TypeLookupTest, TypeCastAgreesWithTheLanguageForEveryPairOfClassAndObject) {
    GameObject* g = scene().CreateObject("all");
    std::vector<Component*> all = {g->AddComponent<Craft>(), g->AddComponent<Fighter>(), g->AddComponent<Ace>(),
                                   g->AddComponent<Undeclared>(), g->AddComponent<Decoy>()};
    // Twice: the second round is answered from the per-class caches the first one filled.
    for (int round = 0; round < 2; ++round) {
        for (Component* c : all) {
            SCOPED_TRACE(std::string(typeid(*c).name()) + " round " + std::to_string(round));
            EXPECT_EQ(TypeCast<Component>(c), Expected<Component>(c));
            EXPECT_EQ(TypeCast<Craft>(c), Expected<Craft>(c));
            EXPECT_EQ(TypeCast<Fighter>(c), Expected<Fighter>(c));
            EXPECT_EQ(TypeCast<Ace>(c), Expected<Ace>(c));
            EXPECT_EQ(TypeCast<Decoy>(c), Expected<Decoy>(c));
            EXPECT_EQ(TypeCast<IHittable>(c), Expected<IHittable>(c));
            EXPECT_EQ(TypeCast<ISteerable>(c), Expected<ISteerable>(c));
            EXPECT_EQ(TypeCast<const ISteerable>(static_cast<const Component*>(c)), Expected<ISteerable>(c));
        }
    }
    // The cached place of an interface is right for a second object of the class too.
    Ace* other = g->AddComponent<Ace>();
    ASSERT_NE(TypeCast<ISteerable>(other), nullptr);
    EXPECT_EQ(TypeCast<ISteerable>(other)->Heading(), 90);
    EXPECT_EQ(TypeCast<IHittable>(other)->Hits(), 3);
    EXPECT_EQ(TypeCast<Craft>(nullptr), nullptr);
}

TEST_F(TypeLookupTest, GetComponentFindsTheFirstComponentOfABaseClassOrTheExactClass) {
    GameObject* g = scene().CreateObject("ship");
    auto* decoy = g->AddComponent<Decoy>();
    auto* fighter = g->AddComponent<Fighter>();
    auto* ace = g->AddComponent<Ace>();
    EXPECT_EQ(g->GetComponent<Craft>(), fighter);   // a base class: the first that is one
    EXPECT_EQ(g->GetComponent<Fighter>(), fighter);
    EXPECT_EQ(g->GetComponent<Ace>(), ace);         // the exact class skips its base
    EXPECT_EQ(g->GetComponent<ISteerable>(), static_cast<ISteerable*>(decoy));
    EXPECT_EQ(g->GetComponent<IHittable>(), static_cast<IHittable*>(fighter));
    EXPECT_EQ(g->GetComponent<Undeclared>(), nullptr);

    GameObject* child = scene().CreateObject("wingman", &g->transform());
    auto* undeclared = child->AddComponent<Undeclared>();
    EXPECT_EQ(g->GetComponentsInChildren<ISteerable>(),
              (std::vector<ISteerable*>{decoy, ace, undeclared}));
    EXPECT_EQ(g->GetComponentsInChildren<Fighter>(), (std::vector<Fighter*>{fighter, ace, undeclared}));
    EXPECT_EQ(child->GetComponentInParent<Ace>(), ace);
    EXPECT_EQ(child->GetComponent<Undeclared>(), undeclared);
}

namespace {
// During its frame it adds a component, destroys another object and takes one away.
class Shuffler : public Component {
    SKY_TYPE(Shuffler, Component)
public:
    GameObject* addTo = nullptr;
    GameObject* destroy = nullptr;
    Component* remove = nullptr;
    std::vector<Component*> seenAfterAdd;
    Ace* added = nullptr;
    void Update() override {
        if (addTo) added = addTo->AddComponent<Ace>();
        seenAfterAdd = {Engine::Current().scene().FindObjectOfType<Ace>(),
                        Engine::Current().scene().FindObjectOfType<Craft>()};
        if (destroy) Engine::Current().scene().Destroy(destroy);
        if (remove) Engine::Current().scene().Destroy(remove);
        addTo = destroy = nullptr;
        remove = nullptr;
    }
};
} // namespace

TEST_F(TypeLookupTest, FindObjectOfTypeFollowsAddsRemovalsAndDestructionDuringAFrame) {
    GameObject* first = scene().CreateObject("first");
    GameObject* second = scene().CreateObject("second");
    GameObject* driver = scene().CreateObject("driver");
    auto* fighter = second->AddComponent<Fighter>();
    auto* shuffler = driver->AddComponent<Shuffler>();
    EXPECT_EQ(scene().FindObjectOfType<Craft>(), fighter);
    EXPECT_EQ(scene().FindObjectOfType<Ace>(), nullptr);

    shuffler->addTo = first;
    Frames(1);
    ASSERT_NE(shuffler->added, nullptr);
    // Added mid-frame on an earlier object: found at once, by its own class and by its base.
    EXPECT_EQ(shuffler->seenAfterAdd, (std::vector<Component*>{shuffler->added, shuffler->added}));

    shuffler->remove = shuffler->added;
    Frames(1);
    EXPECT_EQ(scene().FindObjectOfType<Ace>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<Craft>(), fighter);
    EXPECT_EQ(scene().FindObjectOfType<IHittable>(), static_cast<IHittable*>(fighter));

    shuffler->destroy = second;
    Frames(1);
    EXPECT_EQ(scene().FindObjectOfType<Craft>(), nullptr);
    EXPECT_EQ(scene().FindObjectOfType<IHittable>(), nullptr);

    auto* late = scene().CreateObject("late")->AddComponent<Ace>();
    late->SetEnabled(false);
    EXPECT_EQ(scene().FindObjectOfType<Craft>(), nullptr); // a disabled component is not found
    late->SetEnabled(true);
    EXPECT_EQ(scene().FindObjectOfType<Craft>(), late);
}
