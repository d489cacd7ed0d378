#pragma once
// What the register sends after each request: the one table the client tests' scripted peer and the
// sandbox script's test hold every reply to. The client never resynchronises, so a reply must have
// exactly the shape its reader reads: the header alone, one record, or records and an end record.
#include <string>
#include <vector>

namespace replyshapes {

// A reply as the server sends it: the header's two fields and the record bodies (Windows-1252).
struct Reply {
    std::string stada = "00";
    long skilakodi = 0;
    std::vector<std::string> records;
};

// Splits the bytes of a reply; false (and why) when they are no header followed by whole records.
bool parse(const std::string& bytes, Reply& out, std::string* why = nullptr);

// "" when the table allows the reply to this request; else one line naming the request, the shape
// sent and the shape its reader reads.
std::string check(int request, const Reply& reply);
std::string checkBytes(int request, const std::string& bytes);

// Every request number the table knows, ascending.
std::vector<int> requests();

}  // namespace replyshapes
