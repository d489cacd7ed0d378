#pragma once
// Fresh session, hooks and windows for every test of the registration table, on the scripted peer.
#include "einingar.h"
#include "frmNyRein.h"
#include "frmNyRein2.h"
#include "frmskyring.h"
#include "frmNotk.h"
#include "recordwindows.h"
#include "propertyhooks.h"
#include "registrationhooks.h"
#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcontrols.h"
#include "velja.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

class RegistrationTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        structures::structureHooks() = {};
        registration::registrationHooks() = {};
        core::propertyHooks() = {};
        registration::registrationState() = {};
        core::pickers() = {};
        core::Session& s = core::session();
        s.gKembiham = true;
        s.gBeidniFlagg = 40;
        s.gNotandaNr = 105;
        s.gBreytingarhamur = 1;
        s.gGrunnur = 1;
        s.gBirtLandnr = QStringLiteral("L123456");
    }
    void TearDown() override {
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(registration::frmNyRein2::ifLoaded()),
                                    static_cast<adapters::VbForm*>(registration::frmNyRein::ifLoaded()),
                                    static_cast<adapters::VbForm*>(registration::frmskyring::ifLoaded()),
                                    static_cast<adapters::VbForm*>(core::frmNotk::ifLoaded())})
            if (f) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        structures::structureHooks() = {};
        registration::registrationHooks() = {};
        core::propertyHooks() = {};
        ClientTest::TearDown();
    }

    // The code tables the work table fills as it loads.
    void expectWorkLists(std::vector<std::string> stages = {"B2;Fokhelt;", "4;Fullgert;"}) {
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
        peer().expect(315, "TBSTIG;", 40).list({"1;Byggingarleyfi;"});
        peer().expect(315, "BSTIG2;", 40).list(stages);
    }
    // The code tables the registered view fills as it loads.
    void expectViewLists(std::vector<std::string> stages = {"B2;Fokhelt;", "4;Fullgert;"}) {
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypt;", "8;Timbur;"});
        peer().expect(315, "BSTIG2;", 40).list(stages);
        peer().expect(315, "TBSTIG;", 40).list({"1;Byggingarleyfi;"});
    }

    registration::frmNyRein* loadWork(std::vector<std::string> stages = {"B2;Fokhelt;", "4;Fullgert;"}) {
        expectWorkLists(std::move(stages));
        registration::frmNyRein* f = registration::frmNyRein::instance();
        keyed(f);
        return f;
    }
    registration::frmNyRein2* loadView() {
        expectViewLists();
        registration::frmNyRein2* f = registration::frmNyRein2::instance();
        keyed(f);
        return f;
    }
    // Opens the sample table as the structure list does, its units page with the given rows; the name lookup
    // (which names the table) and the rooms page follow.
    registration::frmNyRein* open(const std::vector<std::string>& units = {"A\t0101\tÍbúð\tN\t0101;85,5;"},
                                  const std::string& name = "Laugavegur 12a") {
        peer().expect(612, "123456;01;", 40).reply().record("55;Laugavegur;12;Reykjavík;01.02.2024;");
        expectWorkLists();
        peer().expect(622, "123456;01;", 40).list(units);
        peer().expect(684, "55;", 1).reply().record(name);
        peer().expect(622, "123456;01;", 40).list(units);
        peer().expect(109, "1", 0).replyOk();   // it becomes the active window
        registration::FaEiningar(QStringLiteral("123456"), QStringLiteral("01"));
        return registration::frmNyRein::ifLoaded();
    }
    // Opened and the active window, so that clicks and keys reach the grids as the user's do.
    registration::frmNyRein* openActive(const std::vector<std::string>& units = {"A\t0101\tÍbúð\tN\t0101;85,5;"},
                                        const std::string& name = "Laugavegur 12a") {
        registration::frmNyRein* f = open(units, name);
        if (!f) return nullptr;
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        return f;
    }
    // The view loaded, with the structure's name number when given (as the work table's opening gives it),
    // shown and the active window: it takes the valuation database then.
    registration::frmNyRein2* shownView(const QString& heinum = {}) {
        registration::frmNyRein2* v = loadView();
        if (!heinum.isEmpty()) v->labHeinum->setCaption(heinum);
        peer().expect(109, "0", 0).replyOk();
        v->Show();
        v->activateWindow();
        return QTest::qWaitForWindowActive(v) ? v : nullptr;
    }
    static void keyed(registration::RegistrationTableForm* f) {
        f->labLandnr->setCaption(QStringLiteral("L123456"));
        f->labLandnr->setTag(QStringLiteral("123456"));
        f->labMhlnr->setCaption(QStringLiteral("01"));
    }

    // The text colour of a cell.
    static long colorOf(adapters::SpreadGrid* g, int col, int row) {
        g->setBlockMode(false);
        g->setRow(row);
        g->setCol(col);
        return g->ForeColor();
    }

    StandInMainWindow main;
};
