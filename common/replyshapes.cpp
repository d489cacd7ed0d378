/*
 * Keeps the table of reply shapes by request number and judges replies against it. The two header
 * fields are reduced to one result, and that result selects the set of shapes the row allows;
 * readAfter returns this set, while check compares it with the shape it recognises in the records.
 * checkBytes starts one step earlier and has parse split the raw bytes. The table is built on
 * first use and only read afterwards.
 */
#include "replyshapes.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace replyshapes {
namespace {

// Results read otherwise than the entry says for its result: from..to inclusive.
struct Case {
    int from;
    int to;
    Shapes shapes;
};

// Short rows leave the later fields at their defaults: {1, kOne} means one record after result 0
// and the header alone after any other result.
struct Entry {
    int request;
    Shapes success;                 // result 0
    Shapes otherwise = kNone;       // any other result, unless a case says more
    const char* end = "&";          // what the reader's end record begins with
    std::vector<Case> cases = {};
    bool byCode = false;            // read straight after the header: Skilakodi 0 alone is success
};

// The readers read records only after a success unless the entry says otherwise.
const std::vector<Entry>& table() {
    // A local static is initialised once, on the first call, even when several threads arrive
    // together. Rows may be added in any position because they are sorted below, but each request
    // number must occur only once: find returns a single row.
    static const std::vector<Entry> t = [] {
        std::vector<Entry> e = {
            {1, kOne}, {107, kNone}, {108, kNone}, {109, kNone}, {113, kList}, {114, kNone}, {116, kNone},
            {117, kNone}, {118, kNone}, {153, kOne}, {160, kOne}, {163, kList}, {164, kList}, {166, kOne},
            {167, kList}, {170, kList}, {171, kOne}, {174, kOne}, {176, kList}, {177, kOne}, {180, kList},
            {189, kOne}, {190, kNone}, {193, kList}, {199, kNone}, {200, kOne}, {211, kList}, {214, kOne},
            {245, kOne}, {248, kNone}, {249, kList}, {250, kList}, {251, kList}, {252, kOne}, {253, kList},
            {254, kList}, {256, kList}, {257, kNone}, {269, kNone}, {271, kList}, {273, kList}, {274, kList},
            {279, kList}, {281, kList}, {285, kList}, {286, kList}, {287, kOne}, {288, kNone}, {290, kOne},
            {291, kOne}, {292, kList}, {293, kList}, {296, kNone}, {311, kOne}, {315, kList}, {322, kNone},
            {328, kList}, {342, kList}, {343, kList}, {344, kList}, {346, kNone}, {347, kNone}, {348, kList},
            {349, kNone}, {351, kNone}, {352, kList}, {387, kList}, {388, kNone}, {389, kNone}, {390, kOne},
            {391, kNone}, {392, kOne}, {396, kList}, {406, kNone}, {410, kList}, {412, kOne}, {413, kNone},
            {414, kList}, {416, kNone}, {417, kList}, {418, kNone}, {419, kNone}, {421, kNone}, {422, kNone},
            {423, kList}, {424, kNone}, {425, kNone}, {426, kNone}, {427, kList}, {443, kList}, {444, kList},
            {446, kNone}, {447, kList}, {449, kList}, {451, kNone}, {457, kList}, {458, kOne}, {462, kOne},
            {463, kList}, {501, kNone}, {502, kNone}, {503, kNone}, {504, kNone}, {505, kNone}, {507, kNone},
            {508, kList}, {509, kNone}, {512, kNone}, {513, kList}, {514, kList}, {515, kNone}, {516, kList},
            {519, kList}, {520, kOne}, {522, kNone}, {535, kList}, {536, kList}, {537, kList}, {538, kList},
            {539, kList}, {540, kNone}, {541, kNone}, {542, kOne}, {543, kNone}, {544, kNone}, {545, kNone},
            {546, kNone}, {551, kNone}, {552, kNone}, {553, kNone}, {554, kNone}, {558, kNone}, {559, kNone},
            {560, kNone}, {566, kNone}, {567, kNone}, {568, kNone}, {570, kNone}, {571, kNone}, {572, kList},
            {574, kNone}, {575, kNone}, {576, kNone}, {578, kNone}, {579, kNone}, {580, kNone}, {581, kNone},
            {582, kNone}, {583, kNone}, {584, kNone}, {587, kNone}, {590, kNone}, {592, kNone}, {593, kOne},
            {594, kOne}, {595, kNone}, {611, kNone}, {612, kOne}, {613, kNone}, {614, kNone}, {615, kNone},
            {616, kNone}, {617, kNone}, {618, kNone}, {619, kList}, {621, kOne}, {622, kList}, {630, kNone},
            {632, kNone}, {637, kOne}, {638, kOne}, {642, kNone}, {645, kList}, {646, kList}, {647, kNone},
            {648, kList}, {649, kOne}, {650, kOne}, {652, kOne}, {653, kNone}, {654, kOne}, {655, kNone},
            {656, kList}, {658, kNone}, {659, kList}, {660, kList}, {661, kOne}, {662, kOne}, {663, kOne},
            {664, kList}, {665, kNone}, {666, kList}, {667, kList}, {679, kList}, {684, kOne}, {685, kNone},
            {686, kList}, {706, kOne}, {708, kOne}, {709, kList}, {712, kNone}, {722, kNone}, {723, kNone},
            {725, kList}, {726, kList}, {727, kNone}, {728, kNone}, {730, kList}, {732, kNone}, {733, kNone},
            {738, kList}, {740, kList}, {741, kNone}, {746, kList}, {751, kList}, {752, kList}, {753, kList},
            {754, kNone}, {755, kNone}, {756, kNone}, {762, kOne}, {765, kList}, {768, kNone}, {777, kOne},
            {784, kOne}, {785, kList}, {786, kList}, {787, kNone}, {790, kList}, {802, kNone}, {803, kNone},
            {804, kNone}, {805, kOne}, {808, kList}, {833, kOne}, {834, kOne}, {836, kNone}, {837, kNone},
            {838, kNone}, {841, kOne}, {842, kNone}, {849, kList}, {850, kNone}, {851, kOne}, {853, kOne},
            {859, kNone}, {860, kNone}, {861, kOne}, {874, kOne}, {875, kNone}, {876, kNone}, {877, kOne},
            {878, kNone}, {879, kOne}, {880, kNone}, {881, kList}, {882, kOne}, {883, kNone}, {884, kList},
            {885, kList}, {886, kNone}, {887, kList}, {888, kList}, {889, kNone}, {891, kList}, {893, kNone},
            {895, kList}, {897, kNone}, {898, kList}, {899, kNone}, {900, kNone}, {901, kList}, {902, kNone},
            {904, kOne}, {999, kNone},
            // Answer records after any result >= 0, a positive error code too.
            {111, kOne, kNone, "&", {{1, INT_MAX, kOne}}},
            // One record read also after a failure.
            {196, kOne, kOne}, {197, kOne, kOne}, {629, kOne, kOne}, {707, kOne, kOne},
            {534, kNone, kOne}, {788, kNone, kOne},
            {729, kList, kOne},
            // After a failure, "nothing stored" included, one record is read and dropped.
            {894, kList, kOne, "&&&"},
            // Read straight after the header: one record whenever the return code is 0.
            {445, kOne, kNone, "&", {}, true},
            // An offer to update (result < 0 or 1-99) carries its record; 0 and 100 up carry none.
            {657, kNone, kNone, "&", {{INT_MIN, -1, kOne}, {1, 99, kOne}}},
            // The group's list comes only with the answer 69.
            {720, kNone, kNone, "&", {{69, 69, kList}}},
            // On 1 the two readers differ: the pending-action question reads the list, the action check
            // nothing.
            {721, kList, kNone, "&&&", {{1, 1, kNone | kList}}},
            // Readers that stop at a longer end record.
            {204, kList, kNone, "&&"}, {640, kList, kNone, "&&"}, {641, kList, kNone, "&&"},
            {852, kList, kNone, "&&&"}, {862, kList, kNone, "&&&"},
            {448, kList, kNone, "&&&&"}, {472, kList, kNone, "&&&&"},
        };
        // The binary search in find depends on this order, and requests() passes it on to its
        // callers.
        std::sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.request < b.request; });
        return e;
    }();
    return t;
}

// lower_bound stops at the first row not below the request, so an unknown number lands on a higher
// row or at the end and gives null. The pointer stays valid, since the table never changes once
// built.
const Entry* find(int request) {
    const auto& t = table();
    auto it = std::lower_bound(t.begin(), t.end(), request, [](const Entry& e, int r) { return e.request < r; });
    return it != t.end() && it->request == request ? &*it : nullptr;
}

// The client's reading of the header fields: blanks skipped, a sign, digits; nothing is 0.
long codeValue(const std::string& field) {
    // Reading stops at the first character that is not a digit, so " -12 " gives -12 and a field
    // of blanks gives 0.
    size_t i = field.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    bool minus = false;
    if (field[i] == '-' || field[i] == '+') minus = field[i++] == '-';
    long v = 0;
    while (i < field.size() && field[i] >= '0' && field[i] <= '9') v = v * 10 + (field[i++] - '0');
    return minus ? -v : v;
}

// Stada as the request layer takes it: a field without a digit is a failure (-1).
long stadaValue(const std::string& stada) {
    // codeValue alone would turn a blank field into 0, which is success, so a digit must be found
    // first, after any blanks and sign. "00" gives 0, " 7" gives 7, and "- " gives -1.
    const size_t b = stada.find_first_not_of(' ');
    if (b == std::string::npos) return -1;
    const size_t d = (stada[b] == '-' || stada[b] == '+') ? b + 1 : b;
    if (d >= stada.size() || stada[d] < '0' || stada[d] > '9') return -1;
    return codeValue(stada);
}

// The result the request layer reads from the header.
long resultOf(const Entry& e, const std::string& stada, long code) {
    // A code other than 0 always decides. With code 0, a Stada of "05" gives 5, except in a byCode
    // row such as 445, where Stada is ignored and the result is 0.
    return code != 0 ? code : (e.byCode ? 0 : stadaValue(stada));
}

// The shape its reader reads after this header.
Shapes wantedAfter(const Entry& e, const std::string& stada, long code) {
    const long result = resultOf(e, stada, code);
    Shapes wanted = result == 0 ? e.success : e.otherwise;
    // A case overrides the choice above, and where cases overlap the last match holds. For request
    // 657, result 50 falls in 1 to 99 and gives kOne, while 0 and 100 match no case and keep
    // kNone.
    for (const Case& c : e.cases)
        if (result >= c.from && result <= c.to) wanted = c.shapes;
    return wanted;
}

// Names are joined in the fixed order below, so kNone | kList reads "the header alone or a list
// (records, then the end record)".
std::string shapeNames(Shapes s) {
    std::string out;
    auto add = [&](Shapes bit, const char* name) {
        if (!(s & bit)) return;
        out += (out.empty() ? "" : " or ");
        out += name;
    };
    add(kNone, "the header alone");
    add(kOne, "one record (no end record)");
    add(kList, "a list (records, then the end record)");
    return out;
}

std::string shown(const std::string& body) {
    std::string out = "\"";
    // The bytes are taken as unsigned: where char is signed, 0xE6 would otherwise be negative and
    // be printed as FFFFFFE6, too long for the buffer.
    for (unsigned char c : body.substr(0, 40)) {
        // Everything outside printable ASCII is written in hex, which keeps the message on one
        // line: a line feed shows as \x0A.
        if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + (body.size() > 40 ? "...\"" : "\"");
}

}  // namespace

// No row holds an empty set, so a return of 0 can only mean that the request is unknown.
Shapes readAfter(int request, const std::string& stada, const std::string& skilakodi) {
    const Entry* e = find(request);
    return e ? wantedAfter(*e, stada, codeValue(skilakodi)) : 0;
}

bool parse(const std::string& bytes, Reply& out, std::string* why) {
    auto fail = [&](const std::string& w) {
        if (why) *why = w;
        return false;
    };
    // The header is 26 bytes: Stada in the first two, Skilakodi in the next eight, and sixteen
    // that are not examined here. When it is too short, out is left untouched.
    if (bytes.size() < 26) return fail("a header of " + std::to_string(bytes.size()) + " bytes");
    // From here on a failure leaves out partly filled, so its contents count only when parse
    // returns true.
    out = Reply{};
    // Stada stays text because a field without digits must remain distinguishable from 0.
    // Skilakodi can become a number at once, as blanks there simply mean 0.
    out.stada = bytes.substr(0, 2);
    out.skilakodi = codeValue(bytes.substr(2, 8));
    size_t at = 26;
    while (at < bytes.size()) {
        if (bytes.size() - at < 3) return fail("a record length cut short");
        const std::string len = bytes.substr(at, 3);
        // Three digits give the length of the record that follows: "005hello" is one record of
        // five bytes and moves at by 8. Checking the digits first matters because std::stoul
        // throws on text without a number and would accept a sign or leading blanks.
        if (!std::all_of(len.begin(), len.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail("a record length " + shown(len));
        const size_t n = std::stoul(len);
        // The test above ensures that at least three bytes remain, so this unsigned subtraction
        // cannot wrap. A length of 000 is allowed and gives an empty record.
        if (bytes.size() - at - 3 < n) return fail("a record cut short");
        out.records.push_back(bytes.substr(at + 3, n));
        at += 3 + n;
    }
    return true;
}

std::string check(int request, const Reply& reply) {
    const std::string name = "request " + std::to_string(request);
    const Entry* e = find(request);
    if (!e) return name + ": no reply shape is known for it";

    // The shape sent.
    Shapes sent = kNone;
    std::string what;
    const auto& r = reply.records;
    // Looks at every record but the last. Writing k + 1 < size instead of k < size - 1 matters
    // when there are no records, as the unsigned subtraction would wrap.
    for (size_t k = 0; k + 1 < r.size(); ++k)
        if (!r[k].empty() && r[k][0] == '&')
            return name + ": record " + std::to_string(k + 1) + " " + shown(r[k]) +
                   " begins with \"&\", which ends every reader before the records after it";
    if (r.empty()) {
        what = "the header alone";
    } else if (r.size() == 1 && !r[0].empty() && r[0][0] == '&') {
        // Read whole as a reader's one record, and as an empty list where its reader stops at it.
        sent = kOne | (r[0].rfind(e->end, 0) == 0 ? kList : 0);
        what = "the end record alone";
    } else if (!r.back().empty() && r.back()[0] == '&') {
        // At least two records are present here, so the reply cannot pass for a single record.
        sent = kList;
        what = "a list (" + std::to_string(r.size() - 1) + (r.size() == 2 ? " record" : " records") +
               ", then the end record)";
        // rfind at position 0 tests how the record begins. Request 852 ends with "&&&", so "&&&&"
        // passes and "&&" is reported.
        if (r.back().rfind(e->end, 0) != 0)
            return name + ": its list ends with " + shown(r.back()) + ", but its reader stops only at a record "
                   "beginning with \"" + e->end + "\"";
    } else if (r.size() == 1) {
        sent = kOne;
        what = "one record (no end record)";
    } else {
        return name + ": " + std::to_string(r.size()) + " records without an end record, which no reader reads";
    }

    const Shapes wanted = wantedAfter(*e, reply.stada, reply.skilakodi);
    // One shape in common is enough. For request 721 with result 1 the set is kNone | kList, so
    // the header alone and a list both pass, while a single ordinary record is reported.
    if (sent & wanted) return "";
    return name + " is answered with " + what + " after result " + std::to_string(resultOf(*e, reply.stada, reply.skilakodi)) +
           ", but its reader reads " + shapeNames(wanted);
}

// Bytes that cannot be split never reach check, so the message tells faulty framing apart from a
// wrong shape.
std::string checkBytes(int request, const std::string& bytes) {
    Reply reply;
    std::string why;
    if (!parse(bytes, reply, &why))
        return "request " + std::to_string(request) + ": the reply is not a header and whole records (" + why +
               "); a reply broken on purpose is marked offShape()";
    return check(request, reply);
}

std::vector<int> requests() {
    std::vector<int> out;
    for (const Entry& e : table()) out.push_back(e.request);
    return out;
}

}  // namespace replyshapes
