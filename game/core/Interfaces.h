#pragma once
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace skyace {

// Raised by operations the game never supports (sorting a registry, for one).
struct NotImplementedError : std::logic_error {
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

class IComparable {
public:
    virtual ~IComparable() = default;
    virtual int CompareTo(const IComparable& other) const = 0;
};

class IOrderable : public IComparable {
public:
    virtual int Order() const = 0;
};

class IInitialize : public IOrderable {
public:
    virtual void Initialize() = 0;
};

class IDispose {
public:
    virtual ~IDispose() = default;
    virtual bool IsDisposed() const = 0;
};

class IStorage : public IInitialize {
public:
    virtual void Save() = 0;
};

// Marks the classes that reach the core services.
class ICoreAccessible {
public:
    virtual ~ICoreAccessible() = default;
};

} // namespace skyace
