#include "serverside.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "korvall32.h"
#include "state.h"
#include "transport.h"

namespace fuzz {
namespace {

constexpr size_t kMaxAnswer = 255;     // the most the connector takes as one short answer
constexpr int kServerWaitMs = 10000;   // far beyond any wait of the connector

void noBox(const char*, const char*, KorvallOwner) {}

// Up to n bytes within the wait; fewer when the connector closed or went quiet.
std::string readUpTo(int fd, size_t n) {
    std::string out;
    while (out.size() < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, kServerWaitMs) <= 0) break;
        char buf[512];
        const ssize_t got = recv(fd, buf, std::min(sizeof buf, n - out.size()), 0);
        if (got <= 0) break;
        out.append(buf, static_cast<size_t>(got));
    }
    return out;
}

std::string fromClient(int fd, size_t n) {
    std::string bytes = readUpTo(fd, n);
    CipherMirror& m = cipherMirror();
    return m.on ? m.fromClient.apply(bytes) : bytes;
}

void writeAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t r = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (r <= 0) return;
        sent += static_cast<size_t>(r);
    }
}

// One short answer, as one write; every byte moves the mirror on, as the connector deciphers
// every byte it takes. A short one (fewer than the three the connector waits for) ends the
// server's side, so the connector notices at once instead of after its time-out.
bool answer(int fd, std::string plain, bool raw = false) {
    plain.resize(std::min(plain.size(), kMaxAnswer));
    CipherMirror& m = cipherMirror();
    std::string wire = plain;
    if (m.on) {
        std::string scratch = m.toClient.apply(plain);
        if (!raw) wire = scratch;
    }
    if (!wire.empty()) writeAll(fd, wire);
    if (wire.size() < 3) {
        shutdown(fd, SHUT_WR);
        return false;
    }
    return true;
}

// Whether the connector would take the text as the server's public value: then it computes a
// key from it that the server cannot know.
bool acceptedPublicValue(const std::string& unit2, const talvpeer::Agreement& any) {
    std::string text(unit2.c_str());   // up to the first zero byte, as the connector reads it
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    while (text.size() > 1 && text[0] == '0') text.erase(0, 1);
    return text.size() <= 97 && !any.sharedValue(text).empty();
}

}  // namespace

CipherMirror& cipherMirror() {
    static CipherMirror mirror;
    return mirror;
}

void quietConnector() { korvallSetMessageBox(noBox); }

// ---------------------------------------------------------------------------------------------

ServerFeed::ServerFeed(std::vector<std::string> chunks, bool keepOpen)
    : m_chunks(std::move(chunks)), m_keepOpen(keepOpen) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) throw std::runtime_error("socketpair");
    m_client = fds[0];
    m_server = fds[1];
    korvall::skraTengingu(m_client, nullptr);
    ++korvall::state().openCount;
    m_writer = std::thread([this] { run(); });
}

ServerFeed::~ServerFeed() { finish(); }

void ServerFeed::run() {
    CipherMirror& m = cipherMirror();
    for (std::string& chunk : m_chunks) {
        if (m_stop) return;
        if (m.on) m.toClient.apply(chunk.data(), chunk.size());
        writeAll(m_server, chunk);
        // The next chunk once the connector has taken this one in (or stopped reading).
        for (;;) {
            int waiting = 0;
            if (m_stop || ioctl(m_client, FIONREAD, &waiting) != 0 || waiting == 0) break;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    if (!m_keepOpen) shutdown(m_server, SHUT_WR);
}

void ServerFeed::finish() {
    if (m_finished) return;
    m_finished = true;
    m_stop = true;
    m_writer.join();
    shutdown(m_server, SHUT_WR);
    const int left = korvall::unread(m_client);
    if (left > 0) {
        std::vector<char> sink(static_cast<size_t>(left));
        korvall::lesa(m_client, sink.data(), left);
    }
    char stada[3];
    lokaFR(m_client, stada);
    close(m_server);
}

// ---------------------------------------------------------------------------------------------

AgreementServer::AgreementServer() {
    char folder[] = "/tmp/talvorn-fuzz-XXXXXX";
    if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp");
    m_folder = folder;
    m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(m_listen, 4) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("listen");
    std::ofstream ini(m_folder + "/Korvall.ini");
    ini << "[Almennt]\nTimeOut=5000\n[Socket Korvall]\nServer=127.0.0.1\nVQtalvorn=" << ntohs(addr.sin_port)
        << "\n";
    ini.close();
    setenv("WINDIR", m_folder.c_str(), 1);
}

AgreementServer::~AgreementServer() {
    close(m_listen);
    std::remove((m_folder + "/Korvall.ini").c_str());
    rmdir(m_folder.c_str());
}

void AgreementServer::serve(int fd, const AgreementScript& script) {
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    CipherMirror& m = cipherMirror();

    const std::string length = fromClient(fd, 4);
    if (length.size() < 4) return;
    const int total = std::atoi(length.c_str());
    const std::string a = fromClient(fd, static_cast<size_t>(std::max(total - 4, 0)));

    // The server's own value, with a key the mirror can follow.
    std::unique_ptr<talvpeer::Agreement> server;
    std::string material, b;
    for (int tries = 0; tries < 64 && material.empty(); ++tries) {
        server = std::make_unique<talvpeer::Agreement>();
        b = server->publicValue();
        if (b.size() < 3) continue;
        const std::string s = server->sharedValue(a);
        if (s.empty()) return;   // not the connector's value: nothing sensible to answer
        material = talvpeer::keyMaterial(talvpeer::byteForm(s));
    }
    const bool valid = script.validPublicValue || !script.unit2.substr(0, kMaxAnswer).size() ||
                       acceptedPublicValue(script.unit2.substr(0, kMaxAnswer), *server);
    if (!answer(fd, valid ? b : script.unit2)) return;
    if (!valid) return;   // the connector gives up: it sends nothing more
    m.toClient = talvpeer::Rc4(material);
    m.fromClient = talvpeer::Rc4(material);
    m.on = true;

    if (fromClient(fd, 5).size() < 5) return;
    if (!answer(fd, script.unit4, script.unit4Raw)) return;

    const std::string helloLength = fromClient(fd, 2);
    if (helloLength.size() < 2) return;   // the agreement failed: the connector closed
    fromClient(fd, static_cast<size_t>(std::max(std::atoi(helloLength.c_str()), 0)));
    answer(fd, script.helloAnswer);
}

int AgreementServer::open(const AgreementScript& script, size_t svarSize) {
    std::thread server([&] {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, kServerWaitMs) <= 0) return;
        const int fd = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) return;
        serve(fd, script);
        // Until the connector closes its end.
        readUpTo(fd, 1 << 20);
        close(fd);
    });
    char hallo[18] = "gestir";
    // Exactly the size asked for, so a write past it is caught.
    std::unique_ptr<char[]> svar(new char[std::max<size_t>(svarSize, 1)]);
    char stada[3];
    const int tengi = opnaFRn(nullptr, "VQtalvorn", hallo, sizeof hallo, svar.get(), svarSize, stada, sizeof stada);
    if (tengi > 0) {
        if (svarSize > 0 && std::memchr(svar.get(), 0, svarSize) == nullptr) std::abort();  // unterminated answer
        lokaFRn(tengi, stada, sizeof stada);
    }
    server.join();
    return tengi;
}

}  // namespace fuzz
