// The kept storage for copies of the text: handed out once, the larger one kept.
#include <gtest/gtest.h>

#include "app/logic/SnapshotStorage.h"

TEST(SnapshotStorage, HandsOutWhatItKeptOnceAndKeepsTheLargerStorage) {
    SnapshotStorage store;
    EXPECT_EQ(store.Take().capacity(), std::string().capacity());  // nothing kept yet
    std::string large;
    large.reserve(1 << 20);
    const char* const kept = large.data();
    store.Give(std::move(large));
    std::string small;
    small.reserve(1000);
    store.Give(std::move(small));  // smaller: let go
    std::string taken = store.Take();
    EXPECT_EQ(taken.data(), kept);
    EXPECT_EQ(store.KeptCapacity(), std::string().capacity());  // handed out: no longer kept
    store.Give(std::move(taken));
    store.Release();
    EXPECT_LT(store.KeptCapacity(), 1000u);
}
