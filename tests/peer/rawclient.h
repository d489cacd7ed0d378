#pragma once
// A client that speaks the link by hand, for the peer's own tests. Its side of the key
// agreement is computed here from first principles, not with the peer's helpers.
#include "linkcrypto.h"

#include <gtest/gtest.h>
#include <openssl/bn.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace talvpeer::testkit {

// How long a read waits for what a test expects before it counts as missing. Only a failing test
// waits it out, so it is generous: a loaded machine may hold the peer thread back for seconds.
inline constexpr int kWaitLimitMs = 30000;

class RawClient {
public:
    explicit RawClient(uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
            ADD_FAILURE() << "connect to " << port << " failed";
        int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~RawClient() { close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void close() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // Shares the cipher of another client of the same process.
    void shareCipher(RawClient& other) { m_cipher = other.m_cipher; }

    void send(std::string bytes) {
        if (m_cipher->on)
            m_cipher->send.apply(bytes.data(), bytes.size());
        ASSERT_EQ(::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }

    // Exactly n bytes, or what came before the time-out or the close.
    std::string read(size_t n, int timeoutMs = kWaitLimitMs) {
        std::string out;
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (out.size() < n) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
            if (left <= 0 || !receive(out, n - out.size(), left))
                break;
        }
        return deciphered(std::move(out));
    }

    // What arrives within the wait, as one answer unit.
    std::string readAvailable(size_t atLeast, int timeoutMs = kWaitLimitMs) {
        std::string out = read(atLeast, timeoutMs);
        return out + readMore();
    }

    // True when the peer closed the link within the wait.
    bool closedByPeer(int timeoutMs = kWaitLimitMs) {
        if (m_eof)
            return true;
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return false;
        char c;
        ssize_t r = ::recv(m_fd, &c, 1, MSG_PEEK);
        return r <= 0;
    }

    // The client side of the key agreement; returns the server's public value text.
    std::string agree(bool checkWord = true, std::string word = "TENGT") {
        BN_CTX* ctx = BN_CTX_new();
        BIGNUM* p = nullptr;
        BN_hex2bn(&p, kModulusHex);
        BIGNUM* x = BN_new();
        BIGNUM* bound = BN_new();
        BN_rshift1(bound, p);
        BN_sub_word(bound, 2);
        BN_rand_range(x, bound);
        BN_add_word(x, 2);
        BIGNUM* g = BN_new();
        BN_set_word(g, 2);
        BIGNUM* a = BN_new();
        BN_mod_exp(a, g, x, p, ctx);
        char* aText = BN_bn2dec(a);
        char unit[300];
        std::snprintf(unit, sizeof unit, "%04zu%s", 4 + std::strlen(aText), aText);
        OPENSSL_free(aText);
        send(unit);
        std::string b = read(3);
        b += readMore();
        m_serverValue = b;
        BIGNUM* bv = nullptr;
        if (b.find_first_not_of("0123456789") == std::string::npos && BN_dec2bn(&bv, b.c_str()) > 0) {
            BIGNUM* s = BN_new();
            BN_mod_exp(s, bv, x, p, ctx);
            unsigned char le[80];
            BN_bn2lebinpad(s, le, sizeof le);
            unsigned char form[80];
            for (int i = 0; i < 20; ++i)
                for (int k = 0; k < 4; ++k)
                    form[4 * i + k] = le[4 * i + 3 - k];
            int n = 0;
            for (int k = 0; k < 80; ++k)
                if (form[k])
                    n = k;
            // Standard RC4 over the n bytes is the same as the repeated 256-byte key.
            std::string key(reinterpret_cast<char*>(form), static_cast<size_t>(n));
            BN_free(s);
            if (n > 0) {
                m_cipher->send = Rc4(key);
                m_cipher->recv = Rc4(key);
                m_cipher->on = true;
            }
            if (n > 0 && checkWord) {
                send(word);
                m_confirmAnswer = read(5);
            }
        }
        BN_free(bv);
        BN_free(a);
        BN_free(g);
        BN_clear_free(x);
        BN_free(bound);
        BN_free(p);
        BN_CTX_free(ctx);
        return b;
    }

    const std::string& confirmAnswer() const { return m_confirmAnswer; }
    bool enciphered() const { return m_cipher->on; }

private:
    std::string readMore() {
        std::string out;
        while (receive(out, SIZE_MAX, 50)) {
        }
        return deciphered(std::move(out));
    }

    // One receive of at most `most` bytes after a wait of up to waitMs; false when nothing came or the
    // peer closed the link.
    bool receive(std::string& out, size_t most, int waitMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0)
            return false;
        char buf[4096];
        ssize_t r = ::recv(m_fd, buf, std::min(sizeof buf, most), 0);
        if (r <= 0) {
            m_eof = true;
            return false;
        }
        out.append(buf, static_cast<size_t>(r));
        return true;
    }

    std::string deciphered(std::string bytes) {
        if (m_cipher->on)
            m_cipher->recv.apply(bytes.data(), bytes.size());
        return bytes;
    }

    struct Cipher {
        bool on = false;
        Rc4 send, recv;
    };
    int m_fd = -1;
    bool m_eof = false;
    std::shared_ptr<Cipher> m_cipher = std::make_shared<Cipher>();
    std::string m_serverValue;
    std::string m_confirmAnswer;
};

inline std::string frame(int nr, const std::string& text, int flag) {
    char head[16];
    std::snprintf(head, sizeof head, "%03d%03zu%03d", nr, text.size(), flag);
    return head + text;
}

}  // namespace talvpeer::testkit
