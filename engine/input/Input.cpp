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

} // namespace engine
