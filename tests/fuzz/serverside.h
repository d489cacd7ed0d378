#pragma once
// The register's side of the link for the connector's fuzz targets: a socket pair whose far end
// feeds the connector chosen bytes, and a loopback server that runs the key agreement with
// chosen units. The link cipher is process-wide in the connector, so the server keeps its mirror
// of it process-wide too and stays in step across inputs.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "linkcrypto.h"

namespace fuzz {

// The server's copy of the connector's cipher: what the connector deciphers with, and what it
// enciphers with.
struct CipherMirror {
    bool on = false;
    talvpeer::Rc4 toClient;
    talvpeer::Rc4 fromClient;
};
CipherMirror& cipherMirror();

// Silences the connector's message boxes.
void quietConnector();

// A socket pair registered in the connector's table. The far end writes the chunks one at a
// time, each only once the connector has taken in everything before it, so that the connector's
// reads meet the splits the input chose. After the last chunk it closes, unless keepOpen, when it
// stays silent until finish(). Bytes are enciphered as they are written when the cipher is on.
class ServerFeed {
public:
    ServerFeed(std::vector<std::string> chunks, bool keepOpen);
    ~ServerFeed();
    ServerFeed(const ServerFeed&) = delete;
    ServerFeed& operator=(const ServerFeed&) = delete;

    int clientSocket() const { return m_client; }
    // Stops the writer. What it wrote and the connector did not read is read and thrown away
    // through the connector, so that its receive cipher stays in step; then the connector closes
    // the link.
    void finish();

private:
    void run();
    std::vector<std::string> m_chunks;
    bool m_keepOpen;
    int m_client = -1;
    int m_server = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
    bool m_finished = false;
};

// What the server sends in one key agreement.
struct AgreementScript {
    bool validPublicValue = true;  // else unit2 as given (a value the connector would accept is
                                   // replaced by a valid one: its key could not be mirrored)
    std::string unit2;
    bool unit4Raw = false;         // unit 4 on the wire as given instead of enciphered
    std::string unit4 = "TENGT";
    std::string helloAnswer = "105";
};

// A loopback server for the main service and a Korvall.ini in a private Windows folder ($WINDIR)
// that points at it.
class AgreementServer {
public:
    AgreementServer();
    ~AgreementServer();
    // Serves one connection with the script while opnaFRn runs; returns its result. The
    // connection is closed again with lokaFRn when the open succeeded.
    int open(const AgreementScript& script, size_t svarSize);

private:
    void serve(int fd, const AgreementScript& script);
    int m_listen = -1;
    std::string m_folder;
};

}  // namespace fuzz
