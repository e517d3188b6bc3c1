/*
 * Fuzzes the shop storage's save file through the shared round-trip harness.
 */
#include "fuzz/StorageRoundTrip.h"
#include "game/repositories/ShopStorage.h"

SKYACE_STORAGE_FUZZER(skyace::ShopStorage, "Storages/ShopStorage")
