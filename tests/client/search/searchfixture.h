#pragma once
// A main window on an open session (not loaded, its menus installed), fresh settings and hooks; the
// parcel list and search windows are gone after each test.
#include "fpedit.h"
#include "frmLeit.h"
#include "frmVLand.h"
#include "korvallini.h"
#include "landeignalisti.h"
#include "mdiframe.h"
#include "mat.h"
#include "searchhooks.h"
#include "session.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "typing.h"
#include "uppflettingar.h"
#include "usersettings.h"
#include "valmyndir.h"
#include "vbform.h"
#include "vbcontrols.h"
#include "vbmenu.h"

#include <QPointer>
#include <QTest>
#include <QTemporaryDir>

struct SearchTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        core::session().gNotandaNr = 105;
        core::lookupState() = {};
        core::lookupState().gSveitarfelag = QStringLiteral("0000*");
        shell::matHooks() = {};
        search::searchHooks() = {};
        adapters::UserSettings::instance().setFile(dir.filePath(QStringLiteral("settings.ini")));
        mat = new shell::Mat;
    }
    void TearDown() override {
        QList<QPointer<adapters::VbForm>> forms;
        for (adapters::VbForm* f : adapters::Forms())
            if (f != mat) forms.append(f);
        for (const QPointer<adapters::VbForm>& f : forms) delete f.data();
        delete mat.data();
        adapters::setPopupMenuHook({});
        adapters::UserSettings::instance().setFile(QString());
        search::searchHooks() = {};
        ClientTest::TearDown();
    }

    // What the parcel list asks for its row when the row is chosen or the list becomes active: rights,
    // state, attachments, description.
    void expectRow(const std::string& key) {
        expectRight("BREYTA_STOFNHLUTA", key, true);
        peer().expect(311, key + ";", 40).replyOk().record("V;SAL;");
        peer().expect(346, "0;" + key + ";%;2;", 0).replyOk();
        expectRight("TEIKN", "0", true);
        peer().expect(751, key + ";", 40).list({});
    }
    // A loaded frame holds the windows, as the main window does once the program has started; windows
    // loaded after it are shown in it, drawn and laid out.
    adapters::MdiFrame* showFrame() {
        auto* frame = new adapters::MdiFrame(QStringLiteral("frmRammi"));
        frame->Load();
        frame->resize(1400, 900);
        frame->show();
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        return frame;
    }
    // The period code table the parcel list asks for when it loads: four periods, codes 1, 3, 6, 12.
    void expectPeriods() {
        peer().expect(315, "TIMABIL;", 40).list({"1;1 mánuður;", "3;3 mánuðir;", "6;6 mánuðir;", "12;1 ár;"});
    }
    // The class filter's classes, asked when the list loads in its wide layout (filter menu enabled).
    void expectClasses() { peer().expect(746, "", 40).list({"A;Almennur;", "B;Brýnn;"}); }
    search::frmVLand* loadList() {
        if (menu("mnuSiur")->Enabled()) expectClasses();
        expectPeriods();
        return search::frmVLand::instance();
    }
    void expectRight(const std::string& right, const std::string& key, bool allowed) {
        auto& step = peer().expect(114, "105;TALVORN;" + right + ";L;" + key + ";", 0);
        if (allowed) step.reply({"01"});
        else step.replyOk();
    }

    // The main window shown and active, the search window in it: the list a search or a list button
    // loads is shown there and takes the user's clicks and keys.
    void showSearch() {
        mat->show();
        mat->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(mat));
        search::frmLeit::instance()->Show();
    }
    // An empty field of the shown search window clicked into and typed into; "&Leita" is then clicked by
    // runSearch.
    void typeIntoSearch(adapters::EditBase* field, const QString& text) {
        if (!search::frmLeit::instance()->isVisible()) showSearch();
        QTest::mouseClick(field->editor(), Qt::LeftButton);
        typing::typeText(field->editor(), text);
    }
    // What a search asks before its own request: the switch to the register, and the periods of a list
    // not loaded yet. The search's request and its rights are the caller's; "&Leita" clicked after them.
    void expectSearchStart() {
        peer().expect(109, "0", 0).replyOk();
        if (!search::frmVLand::ifLoaded()) expectPeriods();
    }
    search::frmVLand* runSearch() {
        QTest::mouseClick(search::frmLeit::instance()->butLeita, Qt::LeftButton);
        return search::frmVLand::ifLoaded();
    }
    // One of the search window's list buttons clicked: "&Vinnugögn" (0, request 193) or "&Afh.gögn" (1,
    // 273); the records are the list's, firstKey the first row's parcel ("" for none). The list loaded
    // here asks its classes and periods first; an active list asks its first row after it is filled.
    search::frmVLand* clickListButton(int index, const std::vector<std::string>& records, const std::string& firstKey,
                                      const std::string& period = "12", bool active = false) {
        if (!search::frmVLand::ifLoaded()) {
            expectClasses();
            expectPeriods();
        }
        if (index == 0) peer().expect(193, "105;105;", 40).list(records);
        else peer().expect(273, "0;105;0000-00;8999-99; ;" + period + ";", 40).list(records);
        if (!firstKey.empty()) expectRight("BREYTA_STOFNHLUTA", firstKey, true);
        expectRight("TEIKN", "0", true);
        if (active) expectRow(firstKey);
        QTest::mouseClick(search::frmLeit::instance()->butVinnug(index), Qt::LeftButton);
        return search::frmVLand::ifLoaded();
    }
    adapters::VbMenu* menu(const char* name) { return core::valmynd(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    QPointer<shell::Mat> mat;
};

// A record of the register searches 645 and 646, fields 1 to 19.
inline std::string searchRecord(const std::string& svfn, const std::string& plot, const std::string& key,
                                const std::string& name, const std::string& fore = "0",
                                const std::string& back = "0") {
    return svfn + ";00;" + plot + ";" + key + ";Íbúðarlóð;G;512.5;m2;2004;1500000;" + name + " ;12;Sveit " + svfn +
           ";" + fore + ";" + back + ";;1;" + key.substr(0, 3) + "-" + key.substr(3) + ";A;";
}

// A record of the work lists 193, 273 and 279, fields 1 to 23.
inline std::string listRecord(const std::string& key, const std::string& state = "1", const std::string& back16 = "0",
                              const std::string& back23 = "0", const std::string& date = "09.03.2004",
                              const std::string& cls = "A", const std::string& use = "15",
                              const std::string& name = "Laugavegur") {
    return "0000;00;0000" + key + ";" + key + ";Íbúðarhúsalóð;G;500.5;m2;" + date + ";2000000;" + name +
           ";1;Reykjavík;" + state + ";" + cls + ";" + back16 + ";" + use + ";;1;0.5;0;" + key.substr(0, 3) + "-" +
           key.substr(3) + ";" + back23 + ";";
}
