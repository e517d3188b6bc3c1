#pragma once
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace skyace {

// Raised by operations the game never supports (sorting a registry, for one).
struct NotImplementedError : std::logic_error {
    NotImplementedError() : std::logic_error("The method or operation is not implemented.") {}
};

// A registry lookup with a key that was never registered (a part name missing from the catalogue).
struct KeyNotFoundError : std::out_of_range {
    using std::out_of_range::out_of_range;
};

// A second registration under a key that is already taken (two catalogue entries with one name).
struct DuplicateKeyError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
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
