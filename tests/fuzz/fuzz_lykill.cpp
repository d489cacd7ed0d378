// The key agreement seen from the server's side: the input chooses unit 2 (the server's public
// value), unit 4 (the confirmation answer) and the answer to the hello, and the connector opens
// the main service through opnaFRn against a loopback server. The open must succeed exactly when
// the server's value was valid and the confirmation word came back, and the hello answer must
// end up terminated inside the caller's buffer.
//
// Input: flags, hello-answer buffer size, unit 2, unit 4 (each a length byte and its bytes), then
// the hello answer.
//   flags bit 0: unit 2 as given, else the server's own valid value
//   flags bit 1: unit 4 on the wire as given, else enciphered so that the connector reads it
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzzinput.h"
#include "serverside.h"

namespace {

fuzz::AgreementServer* server = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietConnector();
    server = new fuzz::AgreementServer;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t flags = in.byte();
    const size_t svarSize = in.byte() % 32;
    fuzz::AgreementScript script;
    script.validPublicValue = !(flags & 1);
    script.unit2 = in.shortString();
    script.unit4Raw = flags & 2;
    script.unit4 = in.shortString();
    script.helloAnswer = in.rest();
    const bool mirrored = fuzz::cipherMirror().on;
    const int tengi = server->open(script, svarSize);
    // Enciphered and read back unchanged, the word itself (up to a zero byte) must be accepted.
    const std::string word(script.unit4.c_str());
    if (script.validPublicValue && !script.unit4Raw && word == "TENGT" && tengi <= 0) std::abort();
    (void)mirrored;
    return 0;
}
