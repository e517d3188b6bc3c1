/*
 * Builds a moving battle out of primitive shapes and particles. BuildBenchBattle creates the
 * light, background, aircraft, bullets, effects and camera, and hands raw transform pointers to
 * one BenchFlight component, so those objects must live as long as it updates. BenchFlight::Update
 * then moves the aircraft, next the bullets, which start from aircraft positions, and last the
 * camera rig, which follows the first aircraft. Placement draws on Rng() in a fixed order, so
 * adding or moving a draw changes what the later ones give for the same seed.
 */
#include "app/BenchBattle.h"

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"

namespace app {
namespace {
using namespace engine;

constexpr int AircraftCount = 20;
constexpr int BulletCount = 200;

// The material argument is an index into the materials given to AddMesh along with the piece, so
// it must stay below their number. Rotations are in degrees.
Primitive Piece(PrimitiveShape shape, Vector3 position, Vector3 scale, int material = 0, Vector3 rotation = {0, 0, 0},
                int segments = 10) {
    Primitive p;
    p.shape = shape;
    p.position = position;
    p.scale = scale;
    p.material = material;
    p.rotation = rotation;
    p.segments = segments;
    return p;
}

// Each material is copied into a shared pointer of its own, so two objects built from equal
// materials do not share one, and changing one object's material leaves the others alone.
MeshRenderer* AddMesh(GameObject* go, std::vector<Primitive> primitives, std::vector<Material> materials) {
    auto* r = go->AddComponent<MeshRenderer>();
    r->primitives = std::move(primitives);
    for (auto& m : materials) r->materials.push_back(std::make_shared<Material>(m));
    return r;
}

Material Paint(Color c, float smoothness = 0.4f) {
    Material m;
    m.color = c;
    m.smoothness = smoothness;
    return m;
}

// The aircraft and bullets of the stand-in battle: each aircraft circles at its own radius, height
// and speed; bullets fly straight from a random aircraft and start again when spent.
class BenchFlight : public Component {
    SKY_TYPE(BenchFlight, Component)
public:
    // Speed is in units per second along the circle, and its sign gives the direction of travel.
    // Radius divides it in Place, so it must not be zero.
    struct Plane {
        Transform* t;
        float radius, speed, phase, height;
    };
    struct Bullet {
        Transform* t;
        Vector3 velocity;
        float life;
    };
    std::vector<Plane> planes;
    std::vector<Bullet> bullets;
    // Null until the camera is built; Update skips it while it is.
    CameraRig* rig = nullptr;
    std::vector<ParticleSystem*> explosions;
    float time = 0;

    // Puts the aircraft where the total time says, not by adding steps, so it does not drift off
    // its circle. Speed over radius is the turn rate: 18 over 20 gives 0.9 radians a second, a lap
    // in about 7 seconds. The height bobs by half a unit, three times a lap.
    void Place(Plane& p) {
        float a = p.phase + time * p.speed / p.radius;
        Vector3 pos{std::cos(a) * p.radius, p.height + std::sin(a * 3) * 0.5f, std::sin(a) * p.radius};
        // The derivative of the circle's position for a growing angle, already of length one. A
        // negative speed makes the angle shrink, so the nose has to be turned round.
        Vector3 forward{-std::sin(a), 0, std::cos(a)};
        if (p.speed < 0) forward = -forward;
        p.t->SetPosition(pos);
        p.t->SetRotation(math::LookRotation(forward) * math::AngleAxis(p.speed > 0 ? 30.0f : -30.0f, math::Forward()));
    }
    // Restarts a bullet two units ahead of a randomly picked aircraft. At 60 units a second and a
    // life of 0.2 to 0.8 seconds it covers 12 to 48 units. There must be at least one aircraft.
    void Fire(Bullet& b) {
        Plane& from = planes[Rng().Range(0, static_cast<int>(planes.size()))];
        Vector3 dir = from.t->forward();
        b.t->SetPosition(from.t->position() + dir * 2.0f);
        b.t->SetRotation(math::LookRotation(dir));
        b.velocity = dir * 60.0f;
        b.life = Rng().Range(0.2f, 0.8f);
    }
    void Update() override {
        float dt = Time().deltaTime;
        time += dt;
        // Aircraft move before bullets so that Fire reads this frame's positions, and the rig
        // comes last so that the camera follows where its target is now, not where it was a frame
        // ago.
        for (Plane& p : planes) Place(p);
        for (Bullet& b : bullets) {
            b.life -= dt;
            if (b.life <= 0) Fire(b);
            else b.t->SetPosition(b.t->position() + b.velocity * dt);
        }
        if (rig) rig->ManualUpdate(dt);
    }
};

void BuildBackground(Scene& scene) {
    GameObject* background = scene.CreateObject("Background");
    GameObject* earth = scene.CreateObject("Earth", &background->transform());
    earth->transform().SetLocalPosition({0, -230, 40});
    earth->transform().SetLocalScale({380, 380, 380});
    AddMesh(earth, {Piece(PrimitiveShape::Sphere, {0, 0, 0}, {1, 1, 1}, 0, {0, 0, 0}, 64)},
            {Paint({0.2f, 0.45f, 0.72f, 1}, 0.55f)});
    // Continents: flattened, faceted lumps on the globe's skin.
    GameObject* land = scene.CreateObject("Land", &earth->transform());
    std::vector<Primitive> lumps;
    Random& rng = Rng();
    for (int i = 0; i < 14; ++i) {
        // The added height pulls the random directions upwards, so most lumps land on the upper
        // side of the globe, the one under the battle.
        Vector3 dir = math::Normalized(rng.InsideUnitSphere() + Vector3(0, 0.6f, 0));
        if (dir == Vector3(0)) continue;
        Quaternion q = math::LookRotation(dir, math::Normalized(glm::cross(dir, Vector3(1, 0, 0.3f))));
        // Sizes and distances here are in the earth's local units, which its scale multiplies by
        // 380: 0.49 puts a lump about 186 world units from the centre. The thin third axis points
        // outwards, which lays the lump flat. Every third index takes the second, sandy paint.
        Primitive p = Piece(PrimitiveShape::Sphere, dir * 0.49f, {rng.Range(0.12f, 0.3f), rng.Range(0.1f, 0.22f), 0.03f},
                            i % 3 == 0 ? 1 : 0, math::ToEuler(q), 8);
        lumps.push_back(p);
    }
    AddMesh(land, lumps, {Paint({0.36f, 0.6f, 0.3f, 1}, 0.1f), Paint({0.75f, 0.66f, 0.45f, 1}, 0.1f)});

    GameObject* clouds = scene.CreateObject("Clouds", &background->transform());
    // The clouds repeat the earth's centre instead of being its children, so its scale of 380 does
    // not reach them. At 205 units from that centre they float above the land.
    clouds->transform().SetLocalPosition({0, -230, 40});
    for (int i = 0; i < 18; ++i) {
        Vector3 dir = math::Normalized(rng.InsideUnitSphere() + Vector3(0, 1.2f, 0));
        GameObject* cloud = scene.CreateObject("Cloud", &clouds->transform());
        cloud->transform().SetLocalPosition(dir * 205.0f);
        // The outward direction is passed as up, so the smaller vertical scale below flattens each
        // cloud against the globe.
        cloud->transform().SetRotation(math::LookRotation(math::Normalized(glm::cross(dir, Vector3(1, 0, 0))), dir));
        float s = rng.Range(6.0f, 14.0f);
        cloud->transform().SetLocalScale({s, s * 0.45f, s});
        AddMesh(cloud,
                {Piece(PrimitiveShape::Sphere, {0, 0, 0}, {1.6f, 1, 1.2f}, 0, {0, 0, 0}, 10),
                 Piece(PrimitiveShape::Sphere, {0.9f, -0.1f, 0.2f}, {1.1f, 0.8f, 1}, 0, {0, 30, 0}, 10),
                 Piece(PrimitiveShape::Sphere, {-0.8f, -0.15f, -0.1f}, {1, 0.7f, 0.9f}, 0, {0, 60, 0}, 10)},
                {Paint({1, 1, 1, 0.88f}, 0.0f)});
    }
}

// Returns the root first, followed by body, wings, tail and gun. Moving the root moves the whole
// aircraft, since the parts are its children.
std::vector<GameObject*> BuildAircraft(Scene& scene, Color paint, Transform* parent) {
    GameObject* root = scene.CreateObject("Aircraft", parent);
    std::vector<GameObject*> parts;
    auto part = [&](const char* name, std::vector<Primitive> prims, std::vector<Material> mats) {
        GameObject* go = scene.CreateObject(name, &root->transform());
        AddMesh(go, std::move(prims), std::move(mats));
        parts.push_back(go);
    };
    Color dark{0.2f, 0.22f, 0.26f, 1};
    part("Body",
         {Piece(PrimitiveShape::Capsule, {0, 0, 0}, {0.7f, 3.2f, 0.7f}, 0, {90, 0, 0}),
          Piece(PrimitiveShape::Sphere, {0, 0.3f, 0.5f}, {0.45f, 0.35f, 0.8f}, 1)},
         {Paint(paint), Paint({0.15f, 0.2f, 0.3f, 1}, 0.9f)});
    // The second wing is the first one mirrored, by a negative width as well as a negative offset.
    part("Wings",
         {Piece(PrimitiveShape::Wedge, {1.3f, 0, -0.2f}, {2.2f, 0.12f, 1.3f}),
          Piece(PrimitiveShape::Wedge, {-1.3f, 0, -0.2f}, {-2.2f, 0.12f, 1.3f})},
         {Paint(paint)});
    part("Tail",
         {Piece(PrimitiveShape::Wedge, {0, 0.45f, -1.3f}, {0.1f, 0.8f, 0.7f}),
          Piece(PrimitiveShape::Wedge, {0, 0.05f, -1.35f}, {1.6f, 0.08f, 0.5f}, 1)},
         {Paint(paint), Paint(dark)});
    part("Gun", {Piece(PrimitiveShape::Cylinder, {0, -0.25f, 1.4f}, {0.12f, 0.8f, 0.12f}, 0, {90, 0, 0}, 6)},
         {Paint(dark, 0.8f)});
    parts.insert(parts.begin(), root);
    return parts;
}

ParticleSystem* AddEffect(Scene& scene, const char* name, Transform* parent) {
    GameObject* go = scene.CreateObject(name, parent);
    return go->AddComponent<ParticleSystem>();
}

} // namespace

void BuildBenchBattle(Engine& engine) {
    Scene& scene = engine.scene();
    GameObject* settings = scene.CreateObject("RenderSettings");
    settings->AddComponent<RenderSettings>();
    GameObject* sun = scene.CreateObject("Sun");
    sun->transform().SetRotation(math::Euler({50, -35, 0}));
    sun->AddComponent<Light>();
    BuildBackground(scene);

    GameObject* battle = scene.CreateObject("Battle");
    auto* flight = battle->AddComponent<BenchFlight>();
    Color paints[] = {{0.85f, 0.85f, 0.88f, 1}, {0.8f, 0.25f, 0.2f, 1}, {0.95f, 0.7f, 0.2f, 1}, {0.3f, 0.55f, 0.3f, 1}};
    Random& rng = Rng();
    for (int i = 0; i < AircraftCount; ++i) {
        // The first paint is kept for the aircraft the camera follows; the others take turns with
        // the remaining three, so indexes 1, 2 and 3 get paints 2, 3 and 1.
        auto parts = BuildAircraft(scene, paints[i == 0 ? 0 : 1 + i % 3], &battle->transform());
        BenchFlight::Plane p{&parts[0]->transform(), rng.Range(12.0f, 38.0f), (i % 2 ? -1.0f : 1.0f) * rng.Range(14.0f, 22.0f),
                             rng.Range(0.0f, 6.28f), rng.Range(-2.0f, 2.0f)};
        // The followed aircraft gets fixed values, so its path is the same for any seed: it starts
        // at x 20, heading along z. Its random draws have been made by then, so the sequence for
        // the others is not shifted.
        if (i == 0) p = {p.t, 20.0f, 18.0f, 0.0f, 0.0f};
        flight->planes.push_back(p);
        if (i < 4) {
            // A missile's smoke trail, left behind in the world.
            ParticleSystem* trail = AddEffect(scene, "Trail", p.t);
            trail->simulationSpace = ParticleSpace::World;
            trail->rateOverTime = 0;
            // Smoke comes from distance flown, not from time. At the top speed of 22 units a
            // second that is about 33 puffs a second, and with lives up to 1.6 seconds about 53 at
            // once, well under the limit of 150.
            trail->rateOverDistance = 1.5f;
            trail->startSpeed = {0, 0.3f};
            trail->startLifetime = {1.2f, 1.6f};
            trail->startSize = {0.8f, 1.1f};
            trail->startColor = {0.9f, 0.9f, 0.92f, 0.7f};
            trail->colorOverLifetime = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
            trail->sizeOverLifetime = Curve::Linear(0, 0.6f, 1, 2.0f);
            trail->maxParticles = 150;
        }
    }
    for (int i = 0; i < BulletCount; ++i) {
        GameObject* b = scene.CreateObject("Bullet", &battle->transform());
        Material glow;
        glow.color = {1.0f, 0.85f, 0.3f, 1};
        glow.unlit = true;
        AddMesh(b, {Piece(PrimitiveShape::Box, {0, 0, 0}, {0.12f, 0.12f, 0.9f})}, {glow});
        // A life of zero makes the first Update fire the bullet at once, so its zero velocity is
        // never used.
        flight->bullets.push_back({&b->transform(), Vector3(0), 0});
    }
    for (int i = 0; i < 3; ++i) {
        // Explosions going off over and over, and sparks of hits.
        ParticleSystem* boom = AddEffect(scene, "Explosion", &battle->transform());
        boom->transform().SetPosition({rng.Range(-20.0f, 20.0f), 0, rng.Range(0.0f, 30.0f)});
        boom->shape = ParticleShape::Sphere;
        boom->rateOverTime = 0;
        boom->bursts = {{0, 40}};
        // Durations of 1.5, 1.8 and 2.1 seconds keep the three explosions from going off in step.
        boom->duration = 1.5f + i * 0.3f;
        boom->startSpeed = {2, 7};
        boom->startLifetime = {0.5f, 1.1f};
        boom->startSize = {1.2f, 2.4f};
        boom->drag = 2;
        boom->additive = true;
        boom->colorOverLifetime = {{0, {1, 0.95f, 0.7f, 1}}, {0.35f, {1, 0.5f, 0.15f, 0.9f}}, {1, {0.3f, 0.1f, 0.05f, 0}}};
        ParticleSystem* sparks = AddEffect(scene, "Sparks", &battle->transform());
        sparks->transform().SetPosition({rng.Range(-15.0f, 15.0f), 0, rng.Range(0.0f, 25.0f)});
        sparks->shape = ParticleShape::Sphere;
        sparks->rateOverTime = 30;
        sparks->startSpeed = {4, 9};
        sparks->startLifetime = {0.2f, 0.4f};
        sparks->startSize = {0.25f, 0.4f};
        sparks->additive = true;
        sparks->startColor = {1, 0.8f, 0.4f, 1};
    }

    GameObject* cam = scene.CreateObject("Main Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->isMain = true;
    camera->fieldOfView = 60;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 1000;
    camera->depthTextureMode = DepthTextureMode::Depth;
    flight->rig = cam->AddComponent<CameraRig>();
    // One update by hand puts the aircraft on their circles and the bullets in flight before the
    // first frame, so the rig is given a target that already stands in its place.
    flight->Update();
    flight->rig->Follow(flight->planes[0].t);
}

} // namespace app
