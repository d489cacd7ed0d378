#pragma once
// A fresh session on the scripted peer for the parcel overview: user 7 in edit mode, fresh hooks and
// pickers, the overview and the owner dialog unloaded after each test.
#include "InsEig.h"
#include "frmTengi.h"
#include "afhendingarkrokar.h"
#include "mainmenus.h"
#include "ownershooks.h"
#include "skyrslur.h"
#include "propertyhooks.h"
#include "session.h"
#include "shellhooks.h"
#include "spreadgrid.h"
#include "standinmainwindow.h"
#include "structurelisthooks.h"
#include "testlink.h"
#include "velja.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <map>
#include <string>

// Records every switch of the idle timer.
class OwnersIdleTimer : public core::IdleTimer {
public:
    OwnersIdleTimer() { core::installIdleTimer(this); }
    ~OwnersIdleTimer() override { core::installIdleTimer(nullptr); }
    void setEnabled(bool enabled) override { switches.append(enabled); }
    QList<bool> switches;
};

class OwnersTest : public ClientTest {
protected:
    void SetUp() override {
        ClientTest::SetUp();
        core::Session& s = core::session();
        s.gKembiham = false;   // the debug mode writes each request onto the status line
        s.gNotandaNr = 7;
        s.gInnskrNr = 7;
        s.gBeidniFlagg = 40;
        s.gBreytingarhamur = 1;
        s.gLandnr = QStringLiteral("123456");
        core::deliveryHooks() = {};
        core::reportHooks() = {};
        core::propertyHooks() = {};
        core::pickers() = {};
        structurelist::structureListHooks() = {};
        owners::installHooks();
    }
    void TearDown() override {
        if (auto* f = owners::InsEig::ifLoaded()) f->Unload();
        if (auto* f = owners::frmTengi::ifLoaded()) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::deliveryHooks() = {};
        core::reportHooks() = {};
        core::propertyHooks() = {};
        structurelist::structureListHooks() = {};
        ClientTest::TearDown();
    }

    // A ';'-separated record with the given fields (from 1) and the others empty, up to `count` fields.
    static std::string record(const std::map<int, std::string>& fields, int count) {
        std::string r;
        for (int i = 1; i <= count; ++i) {
            const auto it = fields.find(i);
            if (it != fields.end()) r += it->second;
            r += ';';
        }
        return r;
    }

    void expectRight(const std::string& right, const std::string& key, bool held) {
        auto& step = peer().expect(114, "7;TALVORN;" + right + ";L;" + key + ";", 0);
        if (held) step.reply({"01"});
        else step.replyOk();
    }

    // The overview with parcel 123456 filled: three links, the first one's units, the right held.
    owners::frmTengi* openOverview() {
        peer().expect(516, "123456;", 40).list({"Sandholt;1012345;Kópavogur;0;", "01-0101\tM\tEinbýlishús\t182,4\t\t2001234",
                                                "02-0101\tM\tBílskúr\t30\t\t2001235", "03-0101\tM\tGeymsla\t10\t\t0"});
        peer().expect(519, "2001234;123456;01;", 40).list({"L\t01-0101\t100\t1\tEinbýlishús\t182,4\t182,4\t512"});
        expectRight("STADFESTA_MANNVIRKI", "123456", true);
        callFylla();
        return owners::frmTengi::ifLoaded();
    }
    // The same overview at a size that shows its grids, shown and active for the user's input.
    owners::frmTengi* openOverviewShown() {
        owners::frmTengi* f = openOverview();
        f->resize(1400, 900);
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    void callFylla() {
        structurelist::structureListHooks().FyllaTengifaerslur(QStringLiteral("Sandholt"), QStringLiteral("123456"),
                                                               QStringLiteral("L123456"));
    }

    StandInMainWindow main;
};
