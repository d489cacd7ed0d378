#pragma once
// What the register sends after each request, as the client's readers read it: the one table. The
// client never resynchronises, so a reply must have exactly the shape its reader reads: the header
// alone, one record, or records and an end record. The request layer keeps a reply open by it until it
// has been read; the tests' scripted peer and the sandbox script's test hold every reply to it.
#include <string>
#include <vector>

namespace replyshapes {

// A reply as the server sends it: the header's two fields and the record bodies (Windows-1252).
struct Reply {
    std::string stada = "00";
    long skilakodi = 0;
    std::vector<std::string> records;
};

// Shapes as a set, so a case can allow two (two readers of one answer that read it apart).
using Shapes = unsigned;
inline constexpr Shapes kNone = 1;   // the header alone
inline constexpr Shapes kOne = 2;    // one record, no end record
inline constexpr Shapes kList = 4;   // records, then an end record

// The shapes the reader of this request reads after a header with these fields (Stada, Skilakodi as
// sent); 0 when the table does not know the request.
Shapes readAfter(int request, const std::string& stada, const std::string& skilakodi);

// Splits the bytes of a reply; false (and why) when they are no header followed by whole records.
bool parse(const std::string& bytes, Reply& out, std::string* why = nullptr);

// "" when the table allows the reply to this request; else one line naming the request, the shape
// sent and the shape its reader reads.
std::string check(int request, const Reply& reply);
std::string checkBytes(int request, const std::string& bytes);

// Every request number the table knows, ascending.
std::vector<int> requests();

}  // namespace replyshapes
