/*
 * Checks the order and lifetime rules of engine::Event: subscribers run in the order they joined,
 * and the list may change while a raise is under way. Each callback writes to a log, so one
 * comparison shows both who ran and when. A Subscription object holds the registration and ends it
 * when it is reset or destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"

using Strings = std::vector<std::string>;

namespace {

TEST(EventTest, SubscribersRunInSubscriptionOrder) {
    engine::Event<int> e;
    Strings log;
    auto a = e.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    auto b = e.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    e.Raise(1);
    EXPECT_EQ(log, (Strings{"a1", "b1"}));
}

TEST(EventTest, SubscriberAddedDuringARaiseIsFirstCalledAtTheNextRaise) {
    engine::Event<> e;
    Strings log;
    engine::Event<>::Subscription late;
    auto a = e.Subscribe([&] {
        log.push_back("a");
        // The second raise finds late already active and does not subscribe it again.
        if (!late.Active()) late = e.Subscribe([&] { log.push_back("late"); });
    });
    e.Raise();
    EXPECT_EQ(log, (Strings{"a"}));
    e.Raise();
    EXPECT_EQ(log, (Strings{"a", "a", "late"}));
}

TEST(EventTest, RemovalDuringARaiseIsSafeAndTakesEffectAtOnce) {
    engine::Event<> e;
    Strings log;
    engine::Event<>::Subscription b, c;
    auto a = e.Subscribe([&] {
        log.push_back("a");
        c.Reset();  // a later subscriber removed before its turn
    });
    b = e.Subscribe([&] {
        log.push_back("b");
        b.Reset();  // removes itself while running
    });
    c = e.Subscribe([&] { log.push_back("c"); });
    e.Raise();
    e.Raise();
    // The first raise runs a and b, which remove c and b in turn, so the second raise finds only
    // a.
    EXPECT_EQ(log, (Strings{"a", "b", "a"}));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

TEST(EventTest, SubscriptionEndsWithItsOwnerAndOutlivingTheEventIsSafe) {
    Strings log;
    engine::Event<>::Subscription keep;
    {
        engine::Event<> e;
        {
            auto temp = e.Subscribe([&] { log.push_back("temp"); });
        }
        keep = e.Subscribe([&] { log.push_back("keep"); });
        e.Raise();
    }
    keep.Reset();  // the event is gone: nothing happens
    EXPECT_EQ(log, (Strings{"keep"}));
}

}  // namespace
