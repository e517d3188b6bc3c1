#pragma once
#include <string>

namespace engine {

// The browser's persistent storage for saves, preferences and the analytics log: `dir` is backed by
// IndexedDB. Mounting reads what earlier visits stored and then calls `onReady` (the page's storage
// is asynchronous, so the game starts from there); after that every completed file write under
// `dir` is copied back to IndexedDB, one copy at a time, the last write always included.
void MountPersistentStorage(const std::string& dir, void (*onReady)());

} // namespace engine
