#pragma once
// A fresh session on the scripted peer with the sample parcel 123456 current, fresh hooks, and the
// structure list unloaded after each test.
#include "frmVMhl.h"
#include "matshlutalisti.h"
#include "propertyhooks.h"
#include "recordwindows.h"
#include "session.h"
#include "standinmainwindow.h"
#include "structurelisthooks.h"
#include "takein.h"
#include "testlink.h"
#include "vinnugluggar.h"

#include <QCoreApplication>
#include <QEvent>

class StructureListTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        core::Session& s = core::session();
        s.gKembiham = true;
        s.gNotandaNr = 7;
        s.gNotandi = QStringLiteral("jon");
        s.gLandnr = QStringLiteral("123456");
        s.gBirtLandnr = QStringLiteral("123456");
        s.gSvaedisnr = QStringLiteral("000000");
        s.gStadarnumer = QStringLiteral("01234567");
        s.gLodarheiti = QStringLiteral("Aðalgata 1");
        structurelist::structureListHooks() = {};
        structures::structureHooks() = {};
        core::propertyHooks() = {};
        core::workWindows() = {};
    }
    void TearDown() override {
        core::session().gGrunnur = 0;   // the unload then sends nothing
        if (auto* f = structurelist::frmVMhl::ifLoaded()) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        structurelist::structureListHooks() = {};
        structures::structureHooks() = {};
        core::propertyHooks() = {};
        ClientTest::TearDown();
    }

    void expectRight(const std::string& right, const std::string& key, bool held) {
        auto& step = peer().expect(114, "7;TALVORN;" + right + ";L;" + key + ";", 0);
        if (held) step.reply({"01"});
        else step.replyOk();
    }
    // The listing's request and its rows.
    void expectListing(int grunnur, const std::vector<std::string>& rows) {
        peer().expect(660, std::to_string(grunnur) + ";123456;", 40).list(rows);
    }
    // A parcel nobody holds: the register answers the state request "not found".
    void expectFree() { peer().expect(520, "123456;", 1).replyCode(100); }
    void expectState(const std::string& record) { peer().expect(311, "123456;", 1).replyOk().record(record); }
    // The take-in's copy, the own work database's steps, and the listing from the work database.
    void expectTakeIn(const std::string& landnr, const std::string& texti, bool own, bool landupplysingar = false) {
        takein::expectCopy(peer(), landnr, texti, own, landupplysingar, "123456", {kLod, kMhl01});
    }
    // Lists the parcel in the register (right held) or in the own work database.
    structurelist::frmVMhl* list(int grunnur, const std::vector<std::string>& rows) {
        if (grunnur == 0) expectRight("BREYTA_MANNVIRKI", "123456", true);
        expectListing(grunnur, rows);
        int flagg = 0;
        structurelist::FaMatshlutalista(QStringLiteral("123456"), grunnur, flagg);
        return structurelist::frmVMhl::ifLoaded();
    }

    // The parcel's own row (unit 0, name number 1001), then structures 01, 02 of kind M and 03 of kind P.
    static inline const std::string kLod = "00;1;0;L;Íbúðarhúsalóð;01.02.2024;1001;1001;;;12.5;0;100.0;0;S;0;0;";
    static inline const std::string kMhl01 = "01;1;1;M;Einbýli;01.05.1998;1001;1001;;;450.2;10;60.0;R;B;123456;;";
    static inline const std::string kMhl02 = "02;1;1;M;Bílskúr;01.05.1998;1001;1002;Bílskúr;við;80;5;30.0;0;B;123456;;";
    static inline const std::string kMhl03 = "03;1;1;P;Lóðarhluti;01.05.1998;1001;1001;;;;;10.0;H;B;123456;;";

    StandInMainWindow main;
};
