#include "engine/input/Input.h"

namespace engine {

void Input::BeginFrame() {
    m_Pressed.fill(false);
    m_Released.fill(false);
    m_Pointers.clear();
}

void Input::SetKey(Key k, bool down) {
    size_t i = Index(k);
    if (m_Down[i] == down) return;
    m_Down[i] = down;
    (down ? m_Pressed : m_Released)[i] = true;
}

void Input::ReleaseAll() {
    for (size_t i = 0; i < N; ++i)
        if (m_Down[i]) SetKey(static_cast<Key>(i), false);
}

namespace {
constexpr Key StickKeys[] = {Key::Left, Key::A, Key::Right, Key::D, Key::Up, Key::W, Key::Down, Key::S};
}

Vector2 Input::KeyStick() const {
    auto held = [&](Key a, Key b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    Vector2 v{held(Key::Right, Key::D) - held(Key::Left, Key::A), held(Key::Up, Key::W) - held(Key::Down, Key::S)};
    float len = glm::length(v);
    return len > 0 ? v / len : v;
}

bool Input::KeyStickChanged() const {
    for (Key k : StickKeys)
        if (GetKeyDown(k) || GetKeyUp(k)) return true;
    return false;
}

} // namespace engine
