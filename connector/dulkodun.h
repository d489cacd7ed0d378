#pragma once
// Link encryption seen from the transport: the key agreement on a fresh socket and the two
// cipher streams. Once one agreement has succeeded the flag stays on for the whole library.
#include <cstddef>

namespace korvall {

bool dulkodunVirk();                                   // library-wide: is the link enciphered?
void dulkodaUt(unsigned char* gogn, int n);            // before send, in place, no-op when off
void afkodaInn(unsigned char* gogn, int n);            // after receive, in place, no-op when off

// The server's public value of k bytes (not terminated) is whole: no further digit could keep it a
// valid value below p-1, or it cannot be valid at all.
bool serverValueWhole(const unsigned char* texti, int k);

// Runs the agreement on a connected socket. On success the hello text is replaced by a random
// one (halloSize includes the terminator) and 1 is returned; 0 fails the open.
int dulkodaTengingu(int tengi, char* hallo, size_t halloSize);

}  // namespace korvall
