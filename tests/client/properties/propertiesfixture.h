/*
 * Puts the process-wide state behind the property windows into a known condition around each test.
 * SetUp runs the base set-up, empties the hook tables, pickers, class table and static window
 * fields, installs the property hooks again and then sets the session switches. TearDown goes the
 * other way: windows first, then hooks, then the base. The static helpers fill the class table and
 * read grid cells back for comparison.
 */
#pragma once
// Fresh session, hooks and windows for every test of the property and assessment-unit windows, on the
// scripted peer.
#include "FastMynd.h"
#include "FrmFasteign.h"
#include "frmFasteignSaga.h"
#include "frmNyFasteign.h"
#include "frmSamanburdurVQVEignir.h"
#include "ist120.h"
#include "properties.h"
#include "qtprint.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "session.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "velja.h"

#include <QCoreApplication>
#include <QEvent>

class PropertiesTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        core::propertyHooks() = {};
        structures::structureHooks() = {};
        core::pickers() = {};
        core::ist120State() = {};
        properties::frmNyFasteign::FasteignBreyta = false;
        properties::frmNyFasteign::Fasteignist120.clear();
        properties::frmFasteignSaga::sagaFasteignr.clear();
        // Must follow the clearing above, which would wipe it. The lambda captures this, so a test
        // that changes rofiF midway is seen at the next call, and the hooks must not outlive the
        // fixture.
        properties::installHooks([this] { return rofiF; });
        core::Session& s = core::session();
        s.gKembiham = true;
        s.gBeidniFlagg = 40;
        s.gBreytingarhamur = 1;
    }
    void TearDown() override {
        for (adapters::VbForm* f : {static_cast<adapters::VbForm*>(properties::FastMynd::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::FrmFasteign::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::FrmFasteigno::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::frmFasteignSaga::ifLoaded()),
                                    static_cast<adapters::VbForm*>(properties::frmNyFasteign::ifLoaded())})
            if (f) f->Unload();
        // Runs pending deleteLater deletions now, while the hooks are still installed, instead of
        // leaving them for a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::propertyHooks() = {};
        structures::structureHooks() = {};
        ClientTest::TearDown();
    }

    // One ÍST 120 class into gIst120.
    static void klasi(const QString& kodi, const QString& heiti, const QString& birt, long leyfd = 1) {
        auto n = std::make_shared<core::clsist120>();
        n->ist120 = kodi;
        n->Heiti = heiti;
        n->birtheiti = birt;
        n->leyfd = leyfd;
        // The key is the code with a K in front: 1110 is stored under K1110.
        core::ist120State().gIst120.Add(n, QStringLiteral("K") + kodi);
    }

    // Joins columns 1 to lastCol with bars, so three cells a, b, c give a|b|c; a lastCol of 0
    // gives an empty string.
    static QString row(adapters::SpreadGrid* g, int r, int lastCol) {
        QStringList cells;
        for (int c = 1; c <= lastCol; ++c) cells << g->GetText(c, r);
        return cells.join(u'|');
    }
    // Selects the cell through the grid's Row and Col, which stay there afterwards.
    static long foreColor(adapters::SpreadGrid* g, int col, int r) {
        g->setRow(r);
        g->setCol(col);
        return g->ForeColor();
    }

    bool rofiF = true;
    StandInMainWindow main;
};
