/*
 * Fuzzes the money storage's save file through the shared round-trip harness.
 */
#include "fuzz/StorageRoundTrip.h"
#include "game/repositories/MoneyStorage.h"

SKYACE_STORAGE_FUZZER(skyace::MoneyStorage, "Storages/MoneyStorage")
