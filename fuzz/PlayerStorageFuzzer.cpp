/*
 * Fuzzes the player storage's save file through the shared round-trip harness.
 */
#include "fuzz/StorageRoundTrip.h"
#include "game/repositories/PlayerStorage.h"

SKYACE_STORAGE_FUZZER(skyace::PlayerStorage, "Storages/PlayerStorage")
