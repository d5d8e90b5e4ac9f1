// The plain-object singleton bases.
#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "game/frame/Manager.h"
#include "game/frame/SingleInstance.h"
#include "game/frame/VeskGamesSingleton.h"
#include "game/frame/VeskSingleton.h"

namespace plaintest {

class Locked : public VeskGames::Singleton::Singleton<Locked> {
public:
    static inline std::atomic<int> inits{0};
    // Init stores the total it produced, so each instance remembers its own Init call; -1 would
    // mean it was handed out before Init ran.
    int initsSeenByInstance = -1;

protected:
    void Init() override { initsSeenByInstance = ++inits; }
};

class Table : public SingleInstance<Table> {
public:
    static inline std::atomic<int> built{0};
    Table() { ++built; }
};

class Plain : public Singleton<Plain> {};

// Reached through two bases, as Localization is.
class Both : public SingleInstance<Both>, public Singleton<Both> {};

class Net : public vesk::Manager<Net> {
public:
    static inline std::atomic<int> built{0};
    int inits = 0;
    Net() { ++built; }
    void Init() override { ++inits; }
};

// The instances every one of `threads` threads got from `get`, all at once.
template <class Get>
std::set<const void*> FromThreads(int threads, Get get) {
    // Holds the threads at a common start so that their first accesses overlap; without it an
    // early thread could finish building before the others exist.
    std::atomic<bool> go{false};
    // Sized up front: each thread writes only its own element, so the writes need no lock.
    std::vector<const void*> seen(threads);
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back([&, i] {
            while (!go) std::this_thread::yield();
            seen[i] = get();
        });
    go = true;
    for (auto& t : pool) t.join();
    // Equal pointers collapse in the set, so a size of 1 means all threads got the same instance.
    return {seen.begin(), seen.end()};
}

}  // namespace plaintest

namespace {

using namespace plaintest;

TEST(PlainSingletonTest, LockedSingletonIsBuiltAndInitialisedOnceAcrossThreads) {
    // Starts from no instance even when the test repeats in one process. The counter is not reset,
    // so the checks are relative to its value here.
    Locked::Depose();
    int before = Locked::inits;
    auto seen = FromThreads(8, [] { return static_cast<const void*>(Locked::Instance()); });
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Locked::inits, before + 1);
    EXPECT_EQ(Locked::Instance()->initsSeenByInstance, before + 1) << "Init ran on the published instance";

    Locked* old = Locked::Instance();
    Locked::Depose();
    EXPECT_NE(Locked::Instance(), old);
    EXPECT_EQ(Locked::inits, before + 2);
    EXPECT_EQ(old->initsSeenByInstance, before + 1) << "a deposed instance stays usable";
}

TEST(PlainSingletonTest, SingleInstanceIsOneAcrossThreadsUntilReleased) {
    Table::Release();
    int before = Table::built;
    auto seen = FromThreads(8, [] { return static_cast<const void*>(Table::GetInstance()); });
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(Table::built, before + 1);
    EXPECT_EQ(Table::Instance(), Table::GetInstance());
    Table* old = Table::Instance();
    Table::Release();
    // The released object is kept for the whole process, so the new one cannot reuse its address
    // and compare equal by chance.
    EXPECT_NE(Table::Instance(), old);
}

TEST(PlainSingletonTest, ClassWideSingletonsAreBuiltOnceAndManagerInitIsLeftToTheCaller) {
    auto seen = FromThreads(8, [] { return static_cast<const void*>(Net::Instance()); });
    EXPECT_EQ(seen.size(), 1u);
    // An absolute count works because nothing here drops the instance: a repeated run reaches the
    // same object, and calledHere keeps pace with its Init calls.
    EXPECT_EQ(Net::built, 1);
    static int calledHere = 0;  // Init calls this test made (over repeats)
    EXPECT_EQ(Net::Instance()->inits, calledHere) << "building or reaching the instance does not call Init";
    Net::Instance()->Init();
    ++calledHere;
    EXPECT_EQ(Net::Instance()->inits, calledHere);

    EXPECT_EQ(Plain::instance(), Plain::instance());
}

TEST(PlainSingletonTest, EachBaseHoldsAnInstanceOfItsOwn) {
    Both* locked = Both::GetInstance();
    Both* plain = Both::instance();
    // SingletonCore takes the base as a template parameter, so the two bases have separate slots
    // for one type.
    EXPECT_NE(locked, plain);
    EXPECT_EQ(Both::GetInstance(), locked);
    EXPECT_EQ(Both::instance(), plain);
}

}  // namespace
