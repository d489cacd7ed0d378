#pragma once
// Fresh records, hooks and windows for every test of the record windows, on the scripted peer.
#include "frmLand.h"
#include "frmSBygg.h"
#include "frmSPlan.h"
#include "frmSHlun.h"
#include "frmLandRett.h"
#include "hladarar.h"
#include "mathead.h"
#include "recordwindows.h"
#include "session.h"
#include "shellhooks.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "takein.h"
#include "testlink.h"

#include "frmBSaga.h"
#include "frmVMhl.h"
#include "matshlutalisti.h"
#include "pointer.h"
#include "fpedit.h"
#include "typing.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <string>
#include <vector>

// The land record of parcel 123456 as request 287 answers it: kind, area unit, the share field and the
// area of field 26.
inline std::string landRecord(const char* unit, const char* kind, const char* eigul, const char* area = "") {
    std::vector<std::string> f(28, "");
    f[0] = "0000";
    f[1] = "01";
    f[2] = "12345678";
    f[4] = "123456";
    f[11] = kind;
    f[13] = unit;
    f[14] = "1.5";
    f[15] = eigul;
    f[16] = "23";
    f[25] = area;
    f[27] = "L123456";
    std::string record;
    for (const std::string& v : f) record += v + ";";
    return record;
}

// Records every switch of the idle timer.
class RecordingIdleTimer : public core::IdleTimer {
public:
    RecordingIdleTimer() { core::installIdleTimer(this); }
    ~RecordingIdleTimer() override { core::installIdleTimer(nullptr); }
    void setEnabled(bool enabled) override { switches.append(enabled); }
    QList<bool> switches;
};

class StructuresTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        structures::records() = {};
        structures::structureHooks() = {};
        core::session().gKembiham = true;
    }
    void TearDown() override {
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(structures::frmSBygg::ifLoaded()),
                                    static_cast<adapters::VbForm*>(structures::frmLand::ifLoaded()),
                                    static_cast<adapters::VbForm*>(structures::frmSPlan::ifLoaded()),
                                    static_cast<adapters::VbForm*>(structures::frmSHlun::ifLoaded()),
                                    static_cast<adapters::VbForm*>(structures::frmLandRett::ifLoaded()),
                                    static_cast<adapters::VbForm*>(core::frmBSaga::ifLoaded())})
            if (f) f->Unload();
        core::session().gGrunnur = 0;   // the structure list's unload then sends nothing
        if (auto* l = structurelist::frmVMhl::ifLoaded()) l->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        structures::structureHooks() = {};
        ClientTest::TearDown();
    }

    // The code tables the structure valuation editor fills when it loads.
    void expectSByggLists() {
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;", "8;Timbur;"});
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;", "8;Timbur;"});
        peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "B3;Tilbúið;"});
        peer().expect(315, "TBSTIG;", 40).list({"1;Matsstig;"});
    }
    void expectLandLists() {
        peer().expect(315, "TEGLANDMAT;", 40).list({"1;Eftir flatarmáli;"});
        peer().expect(315, "GERDLODAR;", 40).list({"L;Lóð;", "J;Jörð;"});
    }

    // The land record of parcel 123456 of the kind and area unit given, opened from the parcel list
    // by its loader: read-only, whoever holds the parcel.
    structures::frmLand* openLand(const char* kind = "L", const char* unit = "m²") {
        const std::string record = landRecord(unit, kind, "12");
        peer().expect(520, "123456;", 1).replyOk().record("0;0;A;0;0;");
        peer().expect(291, "0;;", 1).replyOk().record("Enginn");
        peer().expect(287, "123456;", 1).replyOk().record(record);
        if (!structures::frmLand::ifLoaded()) expectLandLists();
        structures::FaLod(QStringLiteral("123456"), -1);
        structures::frmLand* w = structures::frmLand::ifLoaded();
        EXPECT_TRUE(activate(w));
        return w;
    }

    // The parcel's structures on the structure list as it lists them from the register: rows of structure
    // number, kind and parcel key; the user clicks the row of `active` there and goes back to `record`.
    void listStructures(adapters::VbForm* record, const QString& landnr, const QList<QStringList>& rows, int active) {
        structurelist::frmVMhl* l = listFromTheRegister(landnr, rows);
        ASSERT_NE(l, nullptr);
        pointer::clickCell(*l->sprVMhl, 1, active);
        ASSERT_EQ(l->sprVMhl->ActiveRow(), active);
        ASSERT_TRUE(activate(record));
    }

    // The structure list of the user's own work database, which only the take-in reaches: the parcel
    // `gLandnr` listed from the register, then taken in by the list's "&Vinnugrunnur" (nobody holds it),
    // the work database listing `rows` as for listStructures. The list is left shown and active.
    structurelist::frmVMhl* takeIn(const QList<QStringList>& rows) {
        core::Session& s = core::session();
        s.gGrunnur = 0;
        structurelist::frmVMhl* l = listFromTheRegister(s.gLandnr, rows);
        if (!l) return nullptr;
        takein::expectFreeParcel(peer(), s.gNotandaNr, s.gLandnr.toStdString(), listed(rows));
        press(l->butVinnug);
        EXPECT_EQ(s.gGrunnur, 1);
        EXPECT_EQ(s.gBreytingarhamur, 1);
        return l;
    }

    // The list's rows of structure number, kind and parcel key as the listing request answers them.
    static std::vector<std::string> listed(const QList<QStringList>& rows) {
        std::vector<std::string> out;
        for (const QStringList& r : rows)
            out.push_back((r[0] + ";1;1;" + r[1] + ";Hús;01.05.1998;1001;1001;;;10;0;10.0;0;B;" + r[2] + ";0;")
                              .toStdString());
        return out;
    }
    // The structure list opened on `landnr` from the register, the right to change structures held;
    // shown and active, and reached by the record windows as the program reaches it.
    structurelist::frmVMhl* listFromTheRegister(const QString& landnr, const QList<QStringList>& rows) {
        const std::string key = landnr.toStdString();
        peer().expect(114, std::to_string(core::session().gNotandaNr) + ";TALVORN;BREYTA_MANNVIRKI;L;" + key + ";", 0)
            .reply({"01"});
        peer().expect(660, "0;" + key + ";", 40).list(listed(rows));
        structures::structureHooks().sprVMhl = [] {
            structurelist::frmVMhl* l = structurelist::frmVMhl::ifLoaded();
            return l ? l->sprVMhl : nullptr;
        };
        int flagg = 0;
        structurelist::FaMatshlutalista(landnr, 0, flagg);
        structurelist::frmVMhl* l = structurelist::frmVMhl::ifLoaded();
        EXPECT_TRUE(activate(l));
        return l;
    }

    // The structure list's active row.
    static int listedRow() {
        structurelist::frmVMhl* l = structurelist::frmVMhl::ifLoaded();
        return l ? l->sprVMhl->ActiveRow() : -1;
    }

    // The window shown and made the active one, as the user brings it up: its activation runs, and
    // clicks and keys reach it as the user's do.
    static bool activate(adapters::VbForm* f) {
        if (!f) return false;
        f->Show();
        f->activateWindow();
        return QTest::qWaitForWindowActive(f);
    }
    static void press(adapters::VbButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A key where the focus is.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(QApplication::focusWidget(), k, mods); }
    // The field clicked into and its text typed over.
    static void type(adapters::EditBase* e, const QString& text) { typing::retype(e->editor(), text); }
    // Typed over, then left by Tab as the user moves on.
    static void typeAndLeave(adapters::EditBase* e, const QString& text) {
        type(e, text);
        key(Qt::Key_Tab);
    }
    // An entry of a list chosen from the keyboard: the list clicked (its drop-down closed again with Esc),
    // its first entry, then down to the one.
    static void choose(adapters::VbCombo* c, int index) {
        QTest::mouseClick(c, Qt::LeftButton);
        if (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
        EXPECT_TRUE(c->hasFocus()) << c->objectName().toStdString();
        QTest::keyClick(c, Qt::Key_Home);
        for (int i = 0; i < index; ++i) QTest::keyClick(c, Qt::Key_Down);
    }

    StandInMainWindow main;
    RecordingIdleTimer timer;
};
