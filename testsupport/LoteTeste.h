// Every test program runs under ctest as a few shards (GTEST_TOTAL_SHARDS and GTEST_SHARD_INDEX in
// its environment, see zub_teste): GoogleTest reads the two once, when it picks the shard's tests.
// A child program a test starts (a second copy of this one, run with --gtest_filter naming one test)
// must run the test it names whatever shard its parent is, so once the tests are picked, before the
// first runs, the two leave this process's environment.
#pragma once

#include <cstdlib>
#include <gtest/gtest.h>

namespace zub::teste {

class FilhosForaDoLote : public ::testing::Environment {
public:
    void SetUp() override {
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        ::unsetenv("GTEST_SHARD_STATUS_FILE");
    }
};

// Call after InitGoogleTest, before RUN_ALL_TESTS.
inline void TiraLoteDosFilhos() {
    ::testing::AddGlobalTestEnvironment(new FilhosForaDoLote);
}

} // namespace zub::teste
