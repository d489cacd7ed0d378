#pragma once
// A fresh session, records and hooks for every test of the floors-and-units editor, on the scripted
// peer, with the structure valuation editor loaded beside it as the editor's opener.
#include "beidni.h"
#include "formroutines.h"
#include "frmBRein.h"
#include "frmNyhaed.h"
#include "frmSBygg.h"
#include "frmVilla.h"
#include "fpedit.h"
#include "mathead.h"
#include "modBRein.h"
#include "recordwindows.h"
#include "requesttext.h"
#include "session.h"
#include "shellhooks.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "qtprint.h"
#include "testlink.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "velja.h"
#include "vbtab.h"
#include "pointer.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <string>
#include <vector>

class UnitsTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        structures::records() = {};
        structures::structureHooks() = {};
        units::unitsState() = {};
        core::pickers() = {};   // a stage picked in the valuation rows leaves its choice behind
        core::session().gRettarSvar = 1;
        core::session().gGrunnur = 1;
        core::session().gNotandaNr = 105;
    }
    void TearDown() override {
        closeAll();
        structures::structureHooks() = {};
        ClientTest::TearDown();
    }

    // The structure list's refill as the valuation record's close asks it, refused by the register.
    void structureListRefill() {
        structures::structureHooks().FaMatshlutalista = [this](const QString& landnr, int grunnur) {
            peer().expect(660, QString::number(grunnur).toStdString() + ";" + landnr.toStdString() + ";", 40).replyCode(100);
            core::SendaBeidni(660, core::RequestText{core::number(grunnur), core::raw(landnr)}, 40);
        };
    }

    // Closes the windows without the editor's store on closing; the rights stay as they were.
    void closeAll() {
        const int rights = core::session().gRettarSvar;
        core::session().gRettarSvar = 0;
        if (auto* f = units::frmNyhaed::ifLoaded()) f->Unload();
        if (auto* f = units::frmBRein::ifLoaded()) f->Unload();
        if (auto* f = structures::frmSBygg::ifLoaded()) f->Unload();
        if (core::villulistiLoaded()) core::villulisti()->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::session().gRettarSvar = rights;
    }

    // Loads the structure valuation editor with a valuation kind; a kind text of its own (such as
    // "handmat") is added to the kind box and chosen.
    structures::frmSBygg* opener(const QString& kind = QStringLiteral("E"), const QString& kindText = {}) {
        structures::records().mhlmat.tegmat = kind;
        if (structures::frmSBygg* open = structures::frmSBygg::ifLoaded()) return open;
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;"});
        peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;"});
        peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;"});
        peer().expect(315, "TBSTIG;", 40).list({"1;Matsstig;"});
        structures::frmSBygg* sb = structures::frmSBygg::instance();
        if (!kindText.isEmpty()) {
            sb->cmbTegmat->AddItem(kindText);
            sb->cmbTegmat->setListIndex(sb->cmbTegmat->ListCount() - 1);
        }
        return sb;
    }

    // The editor loaded for a kind, nothing fetched yet.
    units::frmBRein* editor(const QString& kind = QStringLiteral("E"), const QString& kindText = {}) {
        opener(kind, kindText);
        return units::frmBRein::instance();
    }

    // The editor opened for structure 01 of parcel 123456 with the given units.
    units::frmBRein* opened(const std::vector<std::string>& records, const QString& kind = QStringLiteral("E")) {
        units::frmBRein* f = editor(kind);
        f->txtPStadgr->setText(QStringLiteral("0000-00 01234567-01"));
        peer().expect(342, "12345601", 40).list(records);
        units::FaBReinHaedir(QStringLiteral("123456"), QStringLiteral("01"));
        return f;
    }

    // One record of request 342: floor, number, area, volume and outer-wall area; 45 fields.
    static std::string unit(const std::string& floor, const std::string& nr, const std::string& area = "",
                            const std::string& volume = "", const std::string& wall = "",
                            const std::string& efj = "0") {
        std::vector<std::string> f(46);
        f[3] = floor;
        f[4] = nr;
        f[6] = "1";
        f[9] = "310";
        f[10] = "Íbúð";
        f[14] = efj;
        f[18] = area;
        f[20] = wall;
        f[21] = volume;
        std::string out;
        for (size_t i = 1; i < f.size(); ++i) out += f[i] + ";";
        return out;
    }

    // The editor the active window, so that clicks and keys reach it as the user's do.
    static units::frmBRein* active(units::frmBRein* f) {
        f->activateWindow();
        return QTest::qWaitForWindowActive(f) ? f : nullptr;
    }
    // A page of the editor chosen by a click on its heading; the page's own loading runs.
    static void toPage(units::frmBRein* f, int page) {
        pointer::clickTab(*f->tabRein, page);
        QCoreApplication::processEvents();
    }
    static void press(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    static QString value(adapters::SpreadGrid* g, int col, int row) {
        g->setBlockMode(false);
        g->setCol(col);
        g->setRow(row);
        return g->Value();
    }

    StandInMainWindow main;
};
