/*
 * Cuts the server's reply records into numbered fields, converts them and keeps them in one
 * process-wide set of records that the windows then edit in place. Each parser empties its record
 * before filling it, and reads dates, numbers and plain text by different conversions. The land
 * parser also writes session values, which other routines use as the current parcel. For
 * valuations the way back is here too: the save text is built from the same record, in an order
 * that differs from that of the reply.
 */
#include "mathead.h"

#include "dates.h"
#include "session.h"
#include "textroutines.h"
#include "vbcompat.h"

#include <cmath>

namespace structures {

Records& records() {
    static Records r;
    return r;
}

namespace {

// Half to even, as the program's integer conversions round; nothing outside [lo, hi].
long roundedInto(double v, long lo, long hi, bool* ok) {
    // Rounding comes before the range check: with a limit of 32767, 32767.4 becomes 32767 and is
    // kept, while 32767.5 becomes 32768 and yields 0. Checking as double also keeps NaN and values
    // too large for long away from the cast.
    const double r = std::nearbyint(v);   // the default rounding mode rounds half to even
    *ok = std::isfinite(r) && r >= double(lo) && r <= double(hi);
    return *ok ? long(r) : 0;
}

QString field(const QString& faersla, int n) { return core::SaekjaSvid(faersla, n); }

}  // namespace

// "12 m" gives 12 here but 0 in wholeField16. The ok flag is dropped, so a caller cannot tell a
// real 0 from a failed conversion.
int leadingNumber16(const QString& f) {
    bool ok = false;
    return int(roundedInto(vb::Val(f), -32768, 32767, &ok));
}

// The lower limit is written as a subtraction because 2147483648 does not fit a 32-bit long as a
// literal.
long leadingNumber32(const QString& f) {
    bool ok = false;
    return roundedInto(vb::Val(f), -2147483647L - 1, 2147483647L, &ok);
}

int wholeField16(const QString& f) {
    bool isNumber = false;
    const double v = vb::Trim(f).toDouble(&isNumber);
    if (!isNumber) return 0;
    bool ok = false;
    return int(roundedInto(v, -32768, 32767, &ok));
}

void LesaByggingarmatshluta(const QString& faersla) {
    Mhlmatsfaersla& m = records().mhlmat;
    m = {};
    auto t = [&](int n) { return field(faersla, n); };
    auto d = [&](int n) { return core::LagaDagsetningu(field(faersla, n)); };
    auto i = [&](int n) { return leadingNumber16(field(faersla, n)); };
    m.landnr = t(1); m.mhlnr = t(2); m.sidastbreytt = t(3); m.svid4 = t(4); m.bdags = d(5); m.bstig = t(6);
    m.bsaga = t(7); m.byggar = t(8); m.afst = t(9); m.flk1 = t(10); m.flk2 = t(11); m.efnu = t(12); m.efnb = t(13);
    m.fjhaed = i(14); m.fjkjal = i(15);
    m.brm2 = t(16); m.kjalm2 = t(17); m.svalm2 = t(18); m.serm2 = t(19); m.samm2 = t(20); m.samflm = t(21);
    m.skflm = t(22);
    m.fjser = i(23); m.fjib = i(24);
    m.brm3 = t(25); m.serm3 = t(26); m.ummal = t(27); m.mhaed = t(28); m.utvm2 = t(29); m.einkun = t(30);
    m.dags = d(31);
    m.sheimd = i(32);
    m.tskod = t(33); m.utv_f = t(34); m.utv_g = t(35); m.utv_a = t(36); m.upph_v = t(37); m.upph_k = t(38);
    m.thak_g = t(39); m.thak_a = t(40);
    m.lyfta = i(41); m.arinn = i(42);
    m.flokk = t(43); m.uhus_g = t(44); m.uhus_a = t(45); m.eirett = t(46);
    m.fjgrip = i(47);
    m.mdags = d(48); m.tegmat = t(49); m.afskr = t(50); m.afskar = t(51); m.model = t(52);
    m.mmadur = i(53);
    m.leidr = t(54); m.est = t(55); m.aest = t(56);
    // Fields 57 to 59 of the reply are skipped.
    m.mbstig = t(61);
    if (m.mbstig.isEmpty()) m.mbstig = QStringLiteral(" ");   // the save never sends an empty stage
    m.mbdags = t(60);   // as the server wrote it: this date gets no separator fix
    m.birtlandnr = t(62);
}

// From position 6 on, a value stands one place after its number in the reply: bdags is field 5
// there and position 6 here, aest field 56 and position 57. The current user's number goes to
// positions 33 and 54, where the reply's sheimd and mmadur would fall, so those two are not sent
// back. mbstig must stay untrimmed, or its single space would be lost.
QString byggingarfaersla() {
    const Mhlmatsfaersla& m = records().mhlmat;
    const QString user = QString::number(core::session().gNotandaNr);
    auto n = [](int v) { return QString::number(v); };
    auto tr = [](const QString& s) { return vb::Trim(s); };
    const QStringList positions = {
        m.landnr, m.mhlnr, QStringLiteral(" "), m.mbdags, m.mbstig,
        m.bdags, m.bstig, m.bsaga, m.byggar,
        m.afst, m.flk1, m.flk2, m.efnu, m.efnb,
        n(m.fjhaed), n(m.fjkjal),
        tr(m.brm2), tr(m.kjalm2), tr(m.svalm2), tr(m.serm2), tr(m.samm2), tr(m.samflm), tr(m.skflm),
        n(m.fjser), n(m.fjib),
        tr(m.brm3), tr(m.serm3), tr(m.ummal), tr(m.mhaed), tr(m.utvm2), tr(m.einkun),
        m.dags, user,
        m.tskod, m.utv_f, m.utv_g, m.utv_a, m.upph_v, m.upph_k, m.thak_g, m.thak_a,
        n(m.lyfta), n(m.arinn), m.flokk,
        m.uhus_g, m.uhus_a, m.eirett, n(m.fjgrip),
        m.mdags, m.tegmat, m.afskr, m.afskar, m.model,
        user, tr(m.leidr), tr(m.est), tr(m.aest),
    };
    QString texti;
    // An empty value still adds its semicolon, so the later ones keep their positions.
    for (const QString& p : positions) texti += p + QLatin1Char(';');
    return texti;
}

void LesaLod(const QString& faersla) {
    Lodarfaersla& l = records().lod;
    l = {};
    core::Session& s = core::session();
    auto t = [&](int n) { return field(faersla, n); };
    l.svfn = t(1);
    l.byggd = t(2);
    // Needs both parts read first; stadgreinir() cuts this joined text again by character
    // position.
    s.gSvaedisnr = l.svfn + l.byggd;
    l.stadnr = core::SaekjaSvidOhreinsad(faersla, 3);
    s.gStadarnumer = l.stadnr;
    l.sidastbreytt = t(4);
    l.landnr = t(5);
    l.birtlandnr = t(28);
    s.gLandnr = l.landnr;
    l.heinum = t(6);
    l.texti = t(7);
    l.notk = wholeField16(t(8));
    l.flk1 = wholeField16(t(9));
    l.flk2 = wholeField16(t(10));
    l.svid11 = t(11);
    l.gerd = t(12);
    l.lmork = t(13);
    l.flmeining = t(14);
    l.flmal = t(15);
    l.eigul = t(16);
    l.eiguj = t(17);
    l.svid18 = leadingNumber16(t(18));
    l.sdags = core::LagaDagsetningu(t(19));
    l.heimild = wholeField16(t(20));
    // Read into 32 bits: 40000 is kept here, where the 16-bit conversions would give 0.
    l.skjal = leadingNumber32(t(21));
    l.mdags = core::LagaDagsetningu(t(22));
    l.tegmat = t(23);
    l.mheim = wholeField16(t(24));
    l.mmadur = wholeField16(t(25));
    l.lmat = t(26);
    l.lproc = core::SetjaKommu(t(27));
}

void LesaMatshluta(const QString& faersla) {
    Matshlutafaersla& m = records().matshluti;
    m = {};
    auto t = [&](int n) { return field(faersla, n); };
    auto i = [&](int n) { return wholeField16(t(n)); };
    m.landnr = t(1);
    m.mhlnr = t(2);
    const QString breytt = t(3);
    // Only a text that passes as a date is converted and reformatted; anything else is kept as it
    // came, so CDate never gets a text that IsDate refused.
    m.sidastbreytt = vb::IsDate(breytt)
                         ? vb::Format(vb::CDate(breytt), QStringLiteral("dd/mm/yyyy hh:nn"), core::session().gDagsSkil)
                         : breytt;
    m.heinum = t(4);
    m.efjold = leadingNumber16(t(5));
    m.typa = t(6);
    m.upphaf = t(7);
    m.mhltegund = t(8);
    m.gerd = i(9);
    m.notk = i(10);
    m.texti = t(11);
    m.heim = i(12);
    m.skjal = i(13);
    m.dags = t(14);
    m.mhlheiti = t(15);
    // Field 16 is passed over, so the numbering jumps from 15 to 17.
    m.adferd = t(17);
    m.svid18 = t(18);
    m.svid19 = t(19);
    m.mannvhl = t(20);
}

}  // namespace structures
