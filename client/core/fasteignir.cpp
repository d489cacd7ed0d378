/*
 * Sends numbered requests through SendaBeidni and turns their return codes into results, messages
 * or form contents. Creating properties is a loop: fetch a number, begin, create, then commit or
 * roll back, so each property stands or falls alone. Replies are read with getRec straight after
 * the request they belong to.
 */
#include "fasteignir.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "fpedit.h"
#include "session.h"
#include "skilabod.h"
#include "formroutines.h"
#include "svarhaus.h"
#include "textroutines.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"
#include "vinnsla.h"

#include <QWidget>

namespace core {
namespace {

constexpr int kNewPropertyNumber = 877;
constexpr int kCreateProperty = 541;
constexpr int kUnlinkUnit = 883;
constexpr int kStageRequest = 425;
constexpr int kRegisterFee = 389;
constexpr int kFeeDecision = 390;

constexpr int kOwnersNotSet = 99;
constexpr int kExplainCode = 105;
constexpr int kRecordUpdated = 106;

// The element of a control array on a form, found by the array's name and the element's index.
template <class T>
T* element(QWidget& form, const QString& name, int index) {
    // The name alone is not enough, since the elements of an array share it; the index picks one.
    for (T* c : form.findChildren<T*>(name))
        if (adapters::indexOf(c) == index) return c;
    vb::raise(vb::ObjectNotSet);
}

// A missing control raises instead of giving null, so callers use the pointer unchecked.
template <class T>
T* control(QWidget& form, const QString& name) {
    T* c = form.findChild<T*>(name);
    if (!c) vb::raise(vb::ObjectNotSet);
    return c;
}

}  // namespace

QString FaNyttFasteignanumer(const QString& landnr) {
    if (SendaBeidni(kNewPropertyNumber, RequestText{raw(landnr)}, 1) != 0) {
        SynaSkilabod(kExplainCode);
        return {};
    }
    QString record;
    getRec(record, 20);
    return vb::Left(record, 7);
}

// The order of the nine fields is fixed. Callers supply four of them, and the zeros, 9999 and
// single spaces fill the other places.
RequestText stofntextiFasteignar(const QString& fastnum, const QString& landnr, const QString& fyrsta,
                                 const QString& mhl) {
    return RequestText{raw(fastnum), raw(landnr),          raw(fyrsta),      number(0), raw(mhl),
                       number(9999), raw(QStringLiteral(" ")), number(0), raw(QStringLiteral(" "))};
}

// True means at least one property was committed, not all of them. With fjoldi 3 and a failed
// second creation, the first stays, the third is not tried and the result is still true. A count
// of 0 gives false.
bool StofnaFasteign(const QString& fyrsta, const QString& landnr, const QString& mhl, int fjoldi) {
    int committed = 0;
    const auto ljuka = [&] {
        // Only a commit that succeeds is counted; one that fails does not stop the loop.
        if (LjukaVinnslu(0)) ++committed;
    };
    for (int i = 1; i <= fjoldi; ++i) {
        // Fetched before the begin, so skipping a number leaves nothing to roll back.
        const QString fastnum = FaNyttFasteignanumer(landnr);
        // "0" means no number for this one; an empty number is a failed request, already reported.
        if (fastnum == u"0" || fastnum.isEmpty()) continue;
        if (!ByrjaVinnslu(0)) {   // told by the begin; no further number is fetched for nothing
            break;
        }
        const int r = SendaBeidni(kCreateProperty, stofntextiFasteignar(fastnum, landnr, fyrsta, mhl), 0);
        if (r == 0) {
            ljuka();
        } else if (r == kOwnersNotSet) {
            // Code 99 still keeps the property: the user is told about the owners and the creation
            // is committed.
            BirtaBodBox(QStringLiteral("Ekki tókst að setja eigendur á fasteign F") + fastnum, 0);
            ljuka();
        } else {
            // The roll-back's header replaces this one, so the code is taken first.
            const QString code = QString::number(returnCode(session().gSvarhaus));
            AfturkallaVinnslu();
            BirtaBodBox(QStringLiteral("Tókst ekki að búa til fasteign F") + fastnum + QStringLiteral("  villa ") + code,
                        0);
            break;
        }
    }
    return committed > 0;
}

bool TakaAfMatseiningu(const QString& lykill) { return SendaBeidni(kUnlinkUnit, RequestText{raw(lykill)}, 0) == 0; }

// The kind text travels between the two keys, unlike the parameter order. A given texti adds a
// fourth field even when it is empty; nullopt leaves the field out.
bool OskaEftirMatsstigi(const QString& lykill1, const QString& lykill2, const QString& tegund,
                        const std::optional<QString>& texti) {
    RequestText t{raw(lykill1), raw(tegund), raw(lykill2)};
    if (texti) t.add(raw(*texti));
    if (SendaBeidni(kStageRequest, t, 0) == 0) {
        SynaSkilabod(kRecordUpdated);
        return true;
    }
    SynaSkilabod(kExplainCode);
    return false;
}

bool SkraGjaldtoku(const RequestText& texti) {
    const int r = SendaBeidni(kRegisterFee, texti, 0);
    if (r == 0) return true;
    BirtaBodBox(QStringLiteral("Villa ") + QString::number(r) + QStringLiteral(" ekki tókst að skrá gjaldtöku"), 0);
    return false;
}

// A failed request, or a second field other than N, leaves the form untouched. Otherwise the form
// must have txtSkyring, opGjald with indexes 0 and 1, and frGjaldtaka, or the lookup raises
// ObjectNotSet.
void SynaGjaldtoku(QWidget& form, const RequestText& texti) {
    if (SendaBeidni(kFeeDecision, texti, 0) != 0) return;
    QString record;
    getRec(record, 280);
    if (SaekjaSvid(record, 2) != u"N") return;

    const QString gjald = SaekjaSvid(record, 1);
    const QString notandi = SaekjaSvid(record, 4);
    control<adapters::EditBase>(form, QStringLiteral("txtSkyring"))->setText(SaekjaSvid(record, 3));
    // Both options are set each time, so a value other than J or N clears both.
    element<adapters::VbOption>(form, QStringLiteral("opGjald"), 0)->setValue(gjald == u"J");
    element<adapters::VbOption>(form, QStringLiteral("opGjald"), 1)->setValue(gjald == u"N");
    auto* frame = control<adapters::VbFrame>(form, QStringLiteral("frGjaldtaka"));
    // An empty or zero user number leaves the caption the frame already had.
    if (vb::Val(notandi) > 0) frame->setCaption(QStringLiteral("Gjaldtaka skráð af notanda (") + notandi + u')');
    // Shown last, once the fields inside are filled.
    adapters::setVisible(frame, true);
}

}  // namespace core
