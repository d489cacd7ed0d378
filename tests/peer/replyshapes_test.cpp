// The reply-shape table: which shape each request's reader reads after which result.
#include "replyshapes.h"

#include <gtest/gtest.h>

namespace {

// Takes `stada` last, although it is the first member of `Reply`, so that it can default to "00"
// and a case spells it out only when that part of the header matters.
replyshapes::Reply reply(long code, std::vector<std::string> records, std::string stada = "00") {
    return {std::move(stada), code, std::move(records)};
}

// `allowed` tells whether `check` must return an empty string for this request and reply; `name`
// only labels a failure.
struct Case {
    const char* name;
    int request;
    replyshapes::Reply reply;
    bool allowed;
};

TEST(ReplyShapes, EachRequestIsReadInItsOwnShape) {
    const std::vector<std::string> one = {"1;"};
    // Two data records before the end record "&&&&", so that this can't pass for the one-record
    // shape.
    const std::vector<std::string> list = {"1;", "2;", "&&&&"};
    // The header alone, which is not the same as an empty list: 170 accepts a lone "&&&&" but
    // refuses this.
    const std::vector<std::string> none = {};
    // A request appears several times where its shape depends on the result: 894 takes a list on
    // code 0 but a single record on 100, and 720 takes a list on 69 but nothing on 0.
    const Case cases[] = {
        {"311 one record", 311, reply(0, one), true},
        {"311 as a list", 311, reply(0, list), false},
        {"311 after a failure", 311, reply(100, none), true},
        {"a list where a list is read", 170, reply(0, list), true},
        {"an empty list", 170, reply(0, {"&&&&"}), true},
        {"records without an end record", 170, reply(0, {"1;", "2;"}), false},
        {"the header alone where a list is read", 170, reply(0, none), false},
        {"a record where nothing is read", 850, reply(0, one), false},
        {"Stada 01 is no success", 412, reply(0, one, "01"), false},
        {"a record after a failure where none is read", 412, reply(100, one), false},
        {"the log-in's answer after a positive code", 111, reply(952, one), true},
        {"nothing after a negative code", 111, reply(-201, none), true},
        {"894 one record after not found", 894, reply(100, one), true},
        {"894 the header alone after not found", 894, reply(100, none), false},
        {"894 a list on success", 894, reply(0, list), true},
        {"196 one record after a failure", 196, reply(100, one), true},
        {"657 current: nothing", 657, reply(0, none), true},
        {"657 an offer carries its record", 657, reply(0, one, "-1"), true},
        {"657 an offer 1-99", 657, reply(0, one, "05"), true},
        {"657 code 100: nothing", 657, reply(100, none), true},
        {"720 a list only on 69", 720, reply(69, list), true},
        {"720 nothing on 0", 720, reply(0, none), true},
        {"720 a list on 0", 720, reply(0, list), false},
        {"721 a list on 0", 721, reply(0, list), true},
        {"721 on 1: the question reads the list", 721, reply(0, list, "01"), true},
        {"721 on 1: the check reads nothing", 721, reply(0, none, "01"), true},
        {"721 on 1 never one record", 721, reply(0, one, "01"), false},
        {"445 read on the return code alone", 445, reply(0, one, "03"), true},
        {"204 stops only at \"&&\"", 204, reply(0, {"a", "&x"}), false},
        {"204 its end record", 204, reply(0, {"a", "&&&&"}), true},
        {"a data record that begins with \"&\"", 170, reply(0, {"&1", "2", "&&&&"}), false},
        {"a request the table does not know", 5, reply(0, none), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `check` returns the fault as text, and an empty string means the shape fits.
        const std::string why = replyshapes::check(c.request, c.reply);
        EXPECT_EQ(why.empty(), c.allowed) << why;
        // `rfind` from position 0 matches only at the start, so every fault must open with
        // "request " and the request's number.
        if (!why.empty()) { EXPECT_EQ(why.rfind("request " + std::to_string(c.request), 0), 0u) << why; }
    }
}

TEST(ReplyShapes, BytesAreSplitIntoTheHeaderAndWholeRecords) {
    replyshapes::Reply r;
    // The header is 26 bytes, a field of 2 and three of 8. Each record then follows its
    // three-digit length: 003 takes "abc" and 004 takes "&&&&", which stays in `records` although
    // the header's count of 1 leaves it out.
    ASSERT_TRUE(replyshapes::parse("00     100       1       0003abc004&&&&", r));
    EXPECT_EQ(r.skilakodi, 100);
    EXPECT_EQ(r.records, (std::vector<std::string>{"abc", "&&&&"}));
    std::string why;
    EXPECT_FALSE(replyshapes::parse("00       0", r, &why));
    EXPECT_EQ(why, "a header of 10 bytes");
    // The header is whole here, but the length 005 promises five bytes and only two follow.
    EXPECT_FALSE(replyshapes::parse("00       0       0       0005ab", r, &why));
    EXPECT_EQ(why, "a record cut short");
    EXPECT_NE(replyshapes::checkBytes(311, "00       0").find("marked offShape()"), std::string::npos);
}

}  // namespace
