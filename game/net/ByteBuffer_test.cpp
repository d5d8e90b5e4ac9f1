/*
 * Walks one buffer through writing, flipping, partial reading, compacting and overwriting. Each
 * step relies on the position and length left by the one before, so the order matters.
 */
#include "game/net/ByteBuffer.h"

#include <gtest/gtest.h>

#include <string>

using VeskGames::Net::ByteBuffer;

namespace {

TEST(ByteBufferTest, WritesReadsFlipsAndCompacts) {
    // The 4 is only reserved space; the writes below grow to ten bytes.
    ByteBuffer b(4);
    b.Put("head");
    b.PutShort(0x1234);
    b.PutShort(-2);
    // Takes the pointer and length form, so only "ta" is written: 4 + 2 + 2 + 2 = 10.
    b.Put("tail", 2);
    EXPECT_EQ(b.Data(), std::string("head\x12\x34\xff\xfe"
                                    "ta",
                                    10));
    EXPECT_EQ(b.Position(), 10u);
    EXPECT_FALSE(b.HasRemaining());

    b.Flip();
    EXPECT_EQ(b.Length(), 10u);
    EXPECT_EQ(b.Remaining(), 10u);
    std::string four(4, '?');
    EXPECT_EQ(b.Get(four), 4u);
    EXPECT_EQ(four, "head");

    b.Compact();  // the six unread bytes move to the front, writing goes on after them
    EXPECT_EQ(b.Length(), 6u);
    EXPECT_EQ(b.Position(), 6u);
    b.Put("!");
    b.SetPosition(0);
    std::string rest(10, '.');
    EXPECT_EQ(b.Get(rest), 7u) << "fewer at the end";
    EXPECT_EQ(rest, std::string("\x12\x34\xff\xfe"
                                "ta!...",
                                10))
        << "the rest left as it was";

    b.SetPosition(1);
    // Ends at position 3, short of length 7, so the length stays.
    b.Put("XY");  // overwrites in place
    EXPECT_EQ(b.Data().substr(0, 4), std::string("\x12XY\xfe", 4));
    EXPECT_EQ(b.Length(), 7u);
    b.Clear();
    EXPECT_EQ(b.Length(), 0u);
    EXPECT_EQ(b.Position(), 0u);
}

}  // namespace
