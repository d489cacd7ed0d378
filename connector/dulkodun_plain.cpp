#include "dulkodun.h"

// Until the key agreement lands every service is plain.
namespace korvall {
bool dulkodunVirk() { return false; }
void dulkodaUt(unsigned char*, int) {}
void afkodaInn(unsigned char*, int) {}
int dulkodaTengingu(int, char*, size_t) { return 1; }
}  // namespace korvall
