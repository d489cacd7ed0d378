#include "dulkodun.h"

#include <errno.h>
#include <string.h>
#include <sys/random.h>

#include <cstdio>

#include "rc4.h"
#include "state.h"
#include "stortala.h"
#include "transport.h"

namespace korvall {

namespace {

constexpr uint32_t kGenerator = 2;
constexpr char kConfirmationWord[] = "TENGT";
constexpr size_t kWorkBufferSize = 256;

// One cipher for the whole library: once an agreement has keyed it, every connection uses it.
struct CipherState {
    bool virk = false;
    Rc4State ut;
    Rc4State inn;
};

CipherState& cipherState() {
    static CipherState state;
    return state;
}

struct WipeBuffer {
    void* data;
    size_t size;
    ~WipeBuffer() { explicit_bzero(data, size); }
};

struct WipeBig {
    Stortala& a;
    ~WipeBig() { wipe(a); }
};

bool randomBytes(void* out, size_t n) {
    auto* p = static_cast<unsigned char*>(out);
    while (n > 0) {
        const ssize_t got = getrandom(p, n, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

int bitLength(const Stortala& a) {
    for (int i = kValueWords - 1; i >= 0; --i) {
        const uint32_t word = a.w[kValueWord + i];
        if (word != 0)
            return 32 * i + 32 - __builtin_clz(word);
    }
    return 0;
}

// Uniform in [2, (p-1)/2 - 1]: draw as many bits as (p-1)/2 has and throw away what falls outside.
bool safnaOreidu(Stortala& x) {
    Stortala upper = mismunur(groupModulus(), bigOne());
    hlidraHaegri(upper, 1);
    const int bits = bitLength(upper);
    const int words = (bits + 31) / 32;
    const uint32_t topMask = bits % 32 == 0 ? 0xFFFFFFFFu : (1u << (bits % 32)) - 1;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        setjaLitlaTolu(x, 0);
        if (!randomBytes(x.w + kValueWord, sizeof(uint32_t) * words)) {
            wipe(x);
            return false;
        }
        x.w[kValueWord + words - 1] &= topMask;
        if (minniEn(x, bigTwo()) == 0 && minniEn(x, upper) == 1)
            return true;
    }
    wipe(x);
    return false;
}

void myndaOpinbertGildi(char* texti, size_t size, const Stortala& x) {
    Stortala g;
    setjaLitlaTolu(g, kGenerator);
    const std::string gildi = tilTugatexta(veldiMod(g, x, groupModulus()));
    snprintf(texti, size, "%s", gildi.c_str());
}

// The server's value must be a decimal number with 1 < y < p-1; anything else would give a
// shared value that an eavesdropper can guess (0, 1, p-1) or that does not mean what was sent.
bool readServerValue(const char* texti, Stortala& y) {
    if (*texti == '\0')
        return false;
    for (const char* c = texti; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    while (texti[0] == '0' && texti[1] != '\0')
        ++texti;
    // The modulus has 97 digits: a longer text is out of range and would wrap in 640 bits.
    if (strlen(texti) > 97)
        return false;
    fraTugatexta(y, texti);
    const Stortala pMinus1 = mismunur(groupModulus(), bigOne());
    return staerriEn(y, bigOne()) == 1 && minniEn(y, pMinus1) == 1;
}

bool confirmationWhole(const unsigned char*, int k) { return k >= static_cast<int>(sizeof kConfirmationWord) - 1; }

// An agreement the client refuses; a transport failure has set its own status already.
int refused() {
    setStatusText(ansi("Dulkóðun tengingar tókst ekki"));
    return 0;
}

bool reiknaSameiginlegtGildi(const char* texti, const Stortala& x) {
    Stortala y;
    if (!readServerValue(texti, y))
        return false;
    Stortala s = veldiMod(y, x, groupModulus());
    WipeBig guard{s};
    CipherState& state = cipherState();
    Rc4State ut;
    Rc4State inn;
    if (!stillaRc4Lykla(s, kKeyMaterialSize, ut, inn))
        return false;
    state.ut = ut;
    state.inn = inn;
    wipe(ut);
    wipe(inn);
    state.virk = true;
    return true;
}

// A number 0-32767 in base 36, lower case, most significant digit first.
void writeRandomHello(char* hallo, size_t halloSize, unsigned value) {
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    char reversed[8];
    int len = 0;
    do {
        reversed[len++] = kDigits[value % 36];
        value /= 36;
    } while (value != 0);
    size_t out = 0;
    while (len > 0 && out + 1 < halloSize)
        hallo[out++] = reversed[--len];
    if (halloSize > 0)
        hallo[out] = '\0';
}

}  // namespace

// The server's value is whole when no further digit could keep it valid (below p-1), also when
// it cannot be valid at all; a shorter value may still grow, and the transport waits for more.
bool serverValueWhole(const unsigned char* texti, int k) {
    int first = 0;
    while (first < k && texti[first] == '0')
        ++first;
    for (int i = 0; i < k; ++i) {
        if (texti[i] < '0' || texti[i] > '9')
            return true;
    }
    if (k - first > 97)
        return true;
    const std::string digits(reinterpret_cast<const char*>(texti) + first, static_cast<size_t>(k - first));
    Stortala y;
    Stortala ten;
    fraTugatexta(y, digits.c_str());
    const Stortala smallestLonger = margfalda(y, setjaLitlaTolu(ten, 10));
    return minniEn(smallestLonger, mismunur(groupModulus(), bigOne())) == 0;
}

bool dulkodunVirk() { return cipherState().virk; }

void dulkodaUt(unsigned char* gogn, int n) {
    CipherState& state = cipherState();
    if (state.virk && n > 0)
        rc4Sending(gogn, n, state.ut);
}

void afkodaInn(unsigned char* gogn, int n) {
    CipherState& state = cipherState();
    if (state.virk && n > 0)
        rc4Sending(gogn, n, state.inn);
}

int dulkodaTengingu(int tengi, char* hallo, size_t halloSize) {
    unsigned char helloRandom[2];
    if (!randomBytes(helloRandom, sizeof helloRandom))
        return refused();
    Stortala x;
    WipeBig xGuard{x};
    if (!safnaOreidu(x))
        return refused();

    char gildi[200] = {};           // a 640-bit value has at most 193 digits
    char rammi[kWorkBufferSize] = {};
    char svar[kWorkBufferSize] = {};
    WipeBuffer g1{gildi, sizeof gildi}, g2{rammi, sizeof rammi}, g3{svar, sizeof svar};

    myndaOpinbertGildi(gildi, sizeof gildi, x);
    snprintf(rammi, sizeof rammi, "%04d%s", static_cast<int>(4 + strlen(gildi)), gildi);
    // Nothing back: the "105" the transport leaves for a hello is no value to make a key from.
    if (sendaOgBida(tengi, rammi, svar, sizeof svar, nullptr, serverValueWhole) == 0)
        return 0;
    if (!reiknaSameiginlegtGildi(svar, x))
        return refused();
    wipe(x);

    explicit_bzero(svar, sizeof svar);
    snprintf(rammi, sizeof rammi, "%s", kConfirmationWord);
    if (sendaOgBida(tengi, rammi, svar, sizeof svar, nullptr, confirmationWhole) == 0)
        return 0;
    if (strcmp(svar, kConfirmationWord) != 0)
        return refused();

    const unsigned value = (static_cast<unsigned>(helloRandom[0]) << 8 | helloRandom[1]) & 0x7FFFu;
    writeRandomHello(hallo, halloSize, value);
    return 1;
}

}  // namespace korvall
