/*
 * Drives the main window's menu tree through its menu objects, real popups and mouse clicks, and
 * compares what comes back with design tables and scripted server replies. A fixture builds a
 * fresh main window for each test, with settings in a temporary folder and common dialogs replaced
 * by a recorder. Requests to the server are queued on the peer before the action that sends them,
 * and answers to message boxes are queued before the command that asks. Much of the state is
 * global (hooks, printer, clock, session), so what a test replaces has to be put back at its end
 * or in TearDown. Later parts run slow prints that the user interrupts, then the settings dialog
 * and the About box.
 */
#include "matmenus.h"

#include "commondialog.h"
#include "directprinter.h"
#include "fixedclock.h"
#include "frmVilla.h"
#include "frmskyrslur.h"
#include "scopedenv.h"
#include "statusline.h"
#include "frmStillingar.h"
#include "frmUm.h"
#include "fpedit.h"
#include "frmFyrirspurnir.h"
#include "frmLeit.h"
#include "frmVLand.h"
#include "landeignalisti.h"
#include "pointer.h"
#include "valmyndir.h"
#include "mat.h"
#include "qtprint.h"
#include "session.h"
#include "keyedlistview.h"
#include "shellstate.h"
#include "skyrslur.h"
#include "spreadgrid.h"
#include "testlink.h"
#include "typing.h"
#include "usersettings.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtimer.h"
#include "workprogress.h"

#include <algorithm>
#include <string_view>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using shell::Mat;
using shell::MatMenus;

// A main window on an open session, not loaded, with its menus installed as the program has them.
struct MenusTest : ClientTest {
    // The global state and hooks are cleared and the settings file redirected before the window is
    // built, so the window and its menus start from defaults and not from what an earlier test
    // left behind.
    void SetUp() override {
        ClientTest::SetUp();
        shell::shellState() = {};
        shell::matHooks() = {};
        // Settings saved by the tests land in a temporary folder that goes with the fixture, so
        // the settings of the user running the tests are neither read nor overwritten.
        adapters::UserSettings::instance().setFile(dir.filePath(QStringLiteral("settings.ini")));
        auto recorder = std::make_unique<adapters::RecordingCommonDialogs>();
        // The plain pointer is taken before the move, because the backend owns the recorder from
        // the next line on. It is good until TearDown replaces the backend.
        dialogs = recorder.get();
        adapters::setCommonDialogBackend(std::move(recorder));
        mat = new Mat;
        menus = MatMenus::of(*mat);
        // ASSERT_NE ends SetUp here if the window has no menus, since the tests go on to
        // dereference this pointer.
        ASSERT_NE(menus, nullptr);
    }
    // Takes the windows down before the hooks and the settings file are reset, so that code run
    // while a window is destroyed still meets the recorder and the temporary settings.
    void TearDown() override {
        // The forms are first copied into guarded pointers. Deleting one can change the list being
        // walked or take another form with it; a guarded pointer then reads null, and deleting
        // null does nothing.
        QList<QPointer<adapters::VbForm>> forms;
        for (adapters::VbForm* f : adapters::Forms())
            if (f != mat) forms.append(f);
        for (const QPointer<adapters::VbForm>& f : forms) delete f.data();
        // The main window goes after the other forms, and a test that has already deleted it
        // leaves a null pointer here.
        delete mat.data();
        adapters::setPopupMenuHook({});
        // This replaces the recorder, so the dialogs pointer must not be used after this line.
        adapters::setCommonDialogBackend(nullptr);
        adapters::UserSettings::instance().setFile(QString());
        shell::matHooks() = {};
        MatMenus::showPrinterDialog() = nullptr;
        ClientTest::TearDown();
    }
    // Opens an MDI child whose caption equals its name. The window list and the file names of
    // prints are checked against that caption. A caller may leave the form open, because TearDown
    // deletes the forms that remain.
    adapters::VbForm* openChild(const QString& name) {
        auto* f = new adapters::VbForm(name);
        f->setMdiChild(true);
        f->setCaption(name);
        f->Show();
        return f;
    }

    QTemporaryDir dir;
    // Guarded, so that TearDown can tell a window that is already gone from one it still has to
    // delete.
    QPointer<Mat> mat;
    MatMenus* menus = nullptr;
    adapters::RecordingCommonDialogs* dialogs = nullptr;
};

// One row of the design table. The defaults describe an ordinary item (visible, enabled,
// unchecked, no shortcut, no help number), so a row spells out its fields up to the last one that
// differs. {"mnuEfni", "mnuHjalp", "Efnisyfirlit", true, false, false, "", 1} is visible, greyed,
// unchecked, without a shortcut and has help number 1.
struct ItemCase {
    const char* name;
    const char* parent;   // "" for a top-level menu
    // A caption of "-" marks a separator, which the command check further down leaves out.
    const char* caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    const char* shortcut = "";
    int help = 0;
};
// The tree as designed.
const ItemCase kTree[] = {
    {"mnugs", "", "&Skrár"},
    {"mnuOpna", "mnugs", "&Opna"},
    {"mnuLoka", "mnugs", "&Loka"},
    {"mnuPrinter", "mnugs", "&Stilla prentara"},
    {"mnuPrint", "mnugs", "&Prenta"},
    {"mnuAfhend", "mnugs", "Skoða afhendingar"},
    {"mnuBreyttBstig", "mnugs", "Skoða Breytingar á byggingarstigi"},
    {"mnuStadaBstigs", "mnugs", "Skoða stöðu byggingarstigs í VQ"},
    {"mnustillingar", "mnugs", "Stillingar"},
    {"mnuReport", "mnugs", "Ekkert"},
    {"lina2", "mnugs", "-"},
    {"mnuHae", "mnugs", "H&ætta", true, true, false, "Ctrl+H"},
    {"mnuAnnad", "", "&Annað"},
    {"mnuLina", "mnuAnnad", "Hnappa&lína", true, true, true},
    {"mnuBackColor", "mnuAnnad", "Litur á &hnappalínu"},
    {"mnuShadowColor", "mnuAnnad", "Litur á &dálkaskýringum"},
    {"mnuGluggar", "", "&Gluggar"},
    {"mnuCascade", "mnuGluggar", "&Raða gluggum"},
    {"mnuArrange", "mnuGluggar", "Raða &táknmyndum"},
    {"mnuSyslumTilkynning", "", "&Tilkynningar", false},
    {"mnuHjalp", "", "&Hjálp"},
    {"mnuEfni", "mnuHjalp", "Efnisyfirlit", true, false, false, "", 1},
    {"mnuLeitaAd", "mnuHjalp", "Leita að ...", true, false},
    {"mnuHelpOnHelp", "mnuHjalp", "Hjálp við hjálpina", true, false, false, "", 5},
    {"mnuBil", "mnuHjalp", "-"},
    {"mnuUm", "mnuHjalp", "Um ..."},
    {"mnuTalvorn", "", "Talvorn", false, false},
    {"mnuBsaga", "mnuTalvorn", "Byggingsaga"},
    {"mnuAfhendingar", "", "Afhendingar", false, false},
    {"mnuNyLod", "mnuAfhendingar", "Ný landeign", false, false},
    {"mnuBreytaLod", "mnuAfhendingar", "Breyta landeign"},
    {"mnuAfhendingarlisti", "mnuAfhendingar", "Afhendingarlisti"},
    {"mnuFravisa", "mnuAfhendingar", "Frávísa landeign"},
    {"mnuAthVinnugrunn", "mnuAfhendingar", "Ath. vinnugrunn"},
    {"mnuSiur", "mnuAfhendingar", "Síur"},
    {"mnuSiaflokka", "mnuSiur", "Flokkar"},
    {"mnuSiaSvfn", "mnuSiur", "Sveitarfélög"},
    {"mnuSiaLod", "mnuSiur", "Tegund landeigna"},
    {"mnusamþykkt", "mnuAfhendingar", "Merkja sem samþykkt, fyrirhuguð breyting", false, false},
    {"mnuRaunbreyting", "mnuAfhendingar", "Merkja sem raunbreytingu", false, false},
    {"mnuVidhengi", "mnuAfhendingar", "Viðhengi"},
    {"mnuSkodaVidhengi", "mnuVidhengi", "Skoða viðhengi"},
    {"mnuSetjaInnVidhengi", "mnuVidhengi", "Setja inn viðhengi"},
    {"mnuskraesk", "mnuVidhengi", "Skrá Esk prósentur", false},
    {"mnuSkraTeiknESK", "mnuAfhendingar", "Skjalaskráning"},
    {"mnuLoftmynd", "mnuAfhendingar", "Skoða loftmynd"},
    {"mnuSaekjaTeikn", "mnuAfhendingar", "Sækja teikningar"},
    {"mnuBstig", "mnuAfhendingar", "Breyta byggingarstigi"},
    {"mnuMstig", "mnuAfhendingar", "Beiðni um breytt matsstig"},
    {"mnuAth", "mnuAfhendingar", "Skrá/Skoða athugasemdir"},
    {"mnuBaetaIBidskra", "mnuAfhendingar", "Setja í biðskrá sýsla", false},
    {"mnuFaurtekid", "mnuAfhendingar", "Sjá úrteknar landeignir"},
    {"mnuuppruni", "mnuAfhendingar", "Sjá uppruna landeignar"},
    {"mnuskodaskonnud", "mnuAfhendingar", "Skoða þinglýst skjöl"},
    {"mnutekklisti", "mnuAfhendingar", "Skoða tékklista", false},
    {"mnuBrFnum", "", "BreytaFnum", false, false},
    {"mnuBreytaFnum", "mnuBrFnum", "Skipta út fastanúmeri"},
    {"mnuTilkynningSiur", "", "Síur", false, false},
    {"mnuTegSiur", "mnuTilkynningSiur", "Tegundir"},
    {"mnuSiaEmnr", "mnuTilkynningSiur", "Embætti"},
    {"mnusnið", "", "Snið", false},
    {"mnuSamtala", "mnusnið", "Samtala"},
    {"mnuthus", "mnusnið", "Þúsundir"},
    {"mnubreytastafang", "", "breyta staðföngum", false},
    {"mnubreytastadfangi", "mnubreytastafang", "Breyta staðfangi"},
    {"mnuEydamatseiningum", "mnubreytastafang", "Eyða matseiningum"},
};

// Walks the table row by row, and at the end compares the collected names with the menus' own
// list. The loop alone would miss an item that exists but has no row, or two items that have
// changed places.
TEST_F(MenusTest, TheTreeIsAsDesigned) {
    QStringList names;
    for (const auto& c : kTree) {
        const QString name = QString::fromUtf8(c.name);
        SCOPED_TRACE(c.name);
        names << name;
        adapters::VbMenu* m = menus->item(name);
        // The lines below dereference the item, so a missing one ends the test here. The trace
        // above puts the name of the row into the failure message.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), name);
        EXPECT_EQ(m->Caption(), QString::fromUtf8(c.caption));
        EXPECT_EQ(m->Visible(), c.visible);
        EXPECT_EQ(m->Enabled(), c.enabled);
        EXPECT_EQ(m->Checked(), c.checked);
        EXPECT_EQ(m->Shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
        EXPECT_EQ(m->HelpContextID(), c.help);
        const QString parent = QString::fromUtf8(c.parent);
        // A top-level menu has no parent and yields a null QString. Qt compares that as equal to
        // the empty string such rows carry in their parent field.
        EXPECT_EQ(m->parentMenu() ? m->parentMenu()->objectName() : QString(), parent);
    }
    EXPECT_EQ(menus->itemNames(), names) << "design order";
    // Before start-up adds reports, the control array holds just its design element, and index 0
    // is the same object that the lookup by name returns.
    EXPECT_EQ(menus->mnuReport.Count(), 1);
    EXPECT_EQ(menus->mnuReport(0), menus->item(QStringLiteral("mnuReport")));
}

// Reads the visible actions in the order the bar holds them. The notices menu must appear between
// "&Gluggar" and "&Hjálp", its place in the design, and not at the end, although it is shown later
// than the others.
TEST_F(MenusTest, TheBarShowsFourMenusUntilStartUpShowsTheNotices) {
    auto shownOnBar = [&] {
        QStringList out;
        for (QAction* a : mat->menuBar()->actions())
            if (a->isVisible()) out << a->text();
        return out;
    };
    EXPECT_EQ(shownOnBar(), (QStringList{"&Skrár", "&Annað", "&Gluggar", "&Hjálp"}));
    menus->mnuSyslumTilkynning->setVisible(true);
    EXPECT_EQ(shownOnBar(), (QStringList{"&Skrár", "&Annað", "&Gluggar", "&Tilkynningar", "&Hjálp"}));
}

// The parcel list's popup, opened by a right click on a row, and its origin items chosen there: they pass
// the parcel of the row as the list holds it. A row without a parcel opens no popup.
TEST_F(MenusTest, OriginItemsPassTheParcelOfTheListsRowAsItStands) {
    QStringList calls;
    // The report hooks are global and the replacements below capture the local list, so the old
    // ones are kept and put back before that list goes out of scope.
    core::ReportHooks saved = core::reportHooks();
    core::reportHooks().PrentaUppruna = [&](const QString& k, const QString& s) { calls << "uppruni " + k + "/" + s; };
    core::reportHooks().PrentaUrtoku = [&](const QString& k, const QString& s) { calls << "urtoku " + k + "/" + s; };
    core::session().gNotandaNr = 105;
    // Queues one rights question for the peer. A held right is answered with the row "01", one not
    // held with a plain ok. The key is a parcel number, or "0" where the question names no parcel.
    auto expectRight = [this](const char* right, const char* key, bool held) {
        auto& step = peer().expect(114, std::string("105;TALVORN;") + right + ";L;" + key + ";", 0);
        if (held) step.reply({"01"});
        else step.replyOk();
    };
    // The user's work list, one row of parcel 123456 and one without a parcel, listed by the search
    // window's "&Vinnugögn", which turns the class filter on before the list loads.
    peer().expect(746, "", 40).list({"A;Almennur;"});
    peer().expect(315, "TIMABIL;", 40).list({"1;1 mánuður;"});
    // The fourth field is the parcel number and the twenty-second is "123-456"; these two are what
    // the origin hooks receive below. The second row has the fourth field empty and "-" in the
    // other place.
    const std::string row = "0000;00;0000123456;123456;Íbúðarhúsalóð;G;500.5;m2;09.03.2004;2000000;Laugavegur;1;"
                            "Reykjavík;1;A;0;15;;1;0.5;0;123-456;0;";
    const std::string none = "0000;00;0000;;Íbúðarhúsalóð;G;500.5;m2;09.03.2004;2000000;Laugavegur;1;"
                             "Reykjavík;1;A;0;15;;1;0.5;0;-;0;";
    peer().expect(193, "105;105;", 40).list({row, none});
    // These two rights are asked while the list opens, so they are queued before the click that
    // starts it.
    expectRight("BREYTA_STOFNHLUTA", "123456", true);
    expectRight("TEIKN", "0", true);
    QTest::mouseClick(search::frmLeit::instance()->butVinnug(0), Qt::LeftButton);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    // Makes sure that row 1 holds the parcel number before any popup is tried. If it did not, the
    // failures further down would point at the menu and not at the list.
    ASSERT_EQ(w->sprLand->GetText(18, 1), "123456");

    adapters::VbMenu* choice = nullptr;
    QStringList popups;
    // Stands in for the popup: it notes which menu was asked for and returns the item to be
    // chosen. It reads choice at the moment of the call, so setting the variable before a click
    // decides what that click picks.
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) {
        popups << m->objectName();
        return choice;
    });
    for (adapters::VbMenu* item : {menus->mnuuppruni, menus->mnuFaurtekid}) {
        choice = item;
        // The rights are asked anew at each opening of the popup, so the pair is queued once per
        // pass of the loop.
        expectRight("SKJOL", "0", false);
        expectRight("TEIKN", "0", true);
        pointer::clickCell(*w->sprLand, 5, 1, Qt::RightButton);
    }
    // Row 2 has no parcel. Nothing is queued for it, and the popup list must still hold two
    // entries afterwards.
    pointer::clickCell(*w->sprLand, 5, 2, Qt::RightButton);
    core::reportHooks() = saved;
    EXPECT_EQ(popups, (QStringList{"mnuAfhendingar", "mnuAfhendingar"}));
    EXPECT_EQ(calls, (QStringList{"uppruni 123456/123-456", "urtoku 123456/123-456"}));
}

// The query window's result list: a right click on a row opens the column commands for the column last
// clicked by its heading, and they act on that list.
TEST_F(MenusTest, ColumnCommandsActOnTheLastRightClickedQueryList) {
    QPointer<reports::frmFyrirspurnir> q = new reports::frmFyrirspurnir;
    // Queued ahead of the calls that set up and show the window, with an empty list as the reply.
    peer().expect(449, "101;", 0).list({});
    q->faGildi(QStringLiteral("101"), QStringLiteral("Lóðir"), QString());
    q->Show();
    adapters::KeyedListView& list = *q->lstvutlistun;
    // Scripts the reply to the next fetch and then presses the fetch button, so each call replaces
    // the contents of the list with the given rows.
    auto run = [&](const std::vector<std::string>& rows) {
        peer().expect(447, "101;", 0).list(rows);
        QTest::mouseClick(q->cmdSaekja, Qt::LeftButton);
    };
    // The first row describes the column with the heading "Mat" and the other two become list
    // items, hence the count of 2 on the next line.
    run({"D;2;A;Mat", "x;x;1234567", "x;x;89"});
    ASSERT_EQ(list.listItems().Count(), 2);

    QStringList popups;
    adapters::VbMenu* choice = nullptr;
    adapters::setPopupMenuHook([&](adapters::VbMenu* m) {
        popups << m->objectName();
        return choice;
    });
    // A right click on a row, the command chosen in the popup that opens.
    auto command = [&](adapters::VbMenu* item) {
        choice = item;
        pointer::clickRow(list, list.listItems().Item(1), Qt::RightButton);
    };
    QHeaderView* heading = list.header();
    // Clicks the middle of a heading, worked out in the coordinates of the header's viewport. A
    // section that starts at 100 and is 60 wide is clicked at x = 130.
    auto clickHeading = [&](int section) {
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {},
                          QPoint(heading->sectionViewportPosition(section) + heading->sectionSize(section) / 2,
                                 heading->height() / 2));
    };

    command(menus->mnuSamtala);   // no column chosen: no popup
    EXPECT_TRUE(popups.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    clickHeading(1);   // "Mat"
    // Qt counts sections from 0 and gDalkur counts columns from 1, so a click on section 1 gives
    // column 2.
    ASSERT_EQ(q->gDalkur, 2);
    // The answer is queued before the command, which asks its question while it runs.
    boxes.answer(6);
    command(menus->mnuSamtala);
    // 65280 is 0x00FF00, full green, and it is checked on the second item. The same command run
    // again asks whether to take the total off, as the two box texts below show, so it works as a
    // switch.
    EXPECT_EQ(list.listItems().Item(2)->ListSubItems(1).ForeColor(), 65280);
    boxes.answer(6);
    command(menus->mnuSamtala);
    EXPECT_EQ(boxes.texts(), (QStringList{"Setja samtölu á dálk Mat", "Taka samtölu af dálk Mat"}));
    EXPECT_EQ(list.listItems().Item(1)->ListSubItems(1).ForeColor(), 0);

    command(menus->mnuthus);
    // The thousands format is a switch too: 1234567 becomes 1.234.567 and the cell is tagged "Þ",
    // and the next run brings the plain digits back.
    EXPECT_EQ(list.listItems().Item(1)->SubItems(1), QStringLiteral("1.234.567"));
    EXPECT_EQ(list.listItems().Item(1)->ListSubItems(1).Tag(), QStringLiteral("Þ"));
    command(menus->mnuthus);
    EXPECT_EQ(list.listItems().Item(1)->SubItems(1), QStringLiteral("1234567"));
    // Two runs of the total and two of the thousands format make four. The first attempt, with no
    // column chosen, adds none.
    EXPECT_EQ(popups.size(), 4);

    run({"D;2;A;Mat", "x;x;1234567"});   // one row: the second row is missing
    boxes.clear();
    // The heading is not clicked again after the new fetch, and the command still runs, so the
    // chosen column outlasts a change of rows. The boxes were cleared so that the comparison below
    // sees just this message.
    command(menus->mnuthus);
    EXPECT_EQ(boxes.texts(), QStringList{"Villa við að setja forsnið"});
    delete q.data();
}

TEST_F(MenusTest, EveryItemHasItsCommand) {
    // Names the items that must have a command whatever the table says. mnuSyslumTilkynning has to
    // be listed here, because the loop below passes over top-level menus.
    const QStringList own = {"mnuOpna", "mnuLoka", "mnuPrinter", "mnuPrint", "mnustillingar", "mnuHae", "mnuLina",
                             "mnuBackColor", "mnuShadowColor", "mnuCascade", "mnuArrange", "mnuSyslumTilkynning",
                             "mnuUm", "mnuuppruni", "mnuFaurtekid", "mnuBsaga", "mnuNyLod", "mnuBreytaLod",
                             "mnuBreytaFnum", "mnuEydamatseiningum"};
    for (const QString& name : own) EXPECT_TRUE(menus->isWired(name)) << name.toStdString();
    // every item that opens no submenu runs a command of some part of the program
    for (const ItemCase& c : kTree) {
        // An item opens a submenu if some row names it as parent: mnuSiur does, because
        // mnuSiaflokka has it there. The string_view makes this a comparison of text and not of
        // addresses.
        const bool opensSubmenu = std::any_of(std::begin(kTree), std::end(kTree),
                                              [&c](const ItemCase& o) { return std::string_view(o.parent) == c.name; });
        if (!opensSubmenu && std::string_view(c.caption) != "-" && std::string_view(c.parent) != "") {
            EXPECT_TRUE(menus->isWired(QString::fromUtf8(c.name))) << c.name;
        }
    }
}

// Each pair goes through two rounds. The first opens a real popup to see what it offers and closes
// it without a choice; the second lets the hook choose the item and checks that its Click arrives.
TEST_F(MenusTest, HiddenPopupsStayOffTheBarButTheirItemsWork) {
    QStringList chosen;
    for (auto [popup, item] : {std::pair{"mnuAfhendingar", "mnuBreytaLod"}, std::pair{"mnuTalvorn", "mnuBsaga"},
                               std::pair{"mnuBrFnum", "mnuBreytaFnum"}, std::pair{"mnusnið", "mnuthus"},
                               std::pair{"mnubreytastafang", "mnuEydamatseiningum"},
                               std::pair{"mnuTilkynningSiur", "mnuTegSiur"}, std::pair{"mnuVidhengi", "mnuSetjaInnVidhengi"}}) {
        SCOPED_TRACE(popup);
        adapters::VbMenu* menu = menus->item(QString::fromUtf8(popup));
        adapters::VbMenu* target = menus->item(QString::fromUtf8(item));
        // The main window is the context object, so the connection ends with it at the latest.
        QObject::connect(target, &adapters::VbMenu::Click, mat, [&chosen, target] { chosen << target->objectName(); });
        // a real popup, closed once it has shown what it offers
        QStringList offered;
        // The zero timer is set before the popup opens and fires inside the popup's own event
        // loop. popupMenu does not return until the menu closes, so without the close in this
        // handler the test would hang, and the locals captured by reference are still alive when
        // it runs.
        QTimer::singleShot(0, [&] {
            QMenu* open = menu->menu();
            // An item has to be both visible and enabled to count as offered. Under mnuAfhendingar
            // the greyed mnuNyLod is left out, while mnuBreytaLod must be there.
            for (QAction* a : open->actions())
                if (a->isVisible() && a->isEnabled()) offered << a->objectName();
            open->close();
        });
        adapters::popupMenu(menu, QPoint(100, 100));
        EXPECT_TRUE(offered.contains(QString::fromUtf8(item))) << offered.join(u',').toStdString();

        // With the hook set no menu appears on the screen; popupMenu runs the returned item's
        // command and returns that item.
        adapters::setPopupMenuHook([target](adapters::VbMenu*) { return target; });
        // the stage history asks for the structure key no window has set here
        if (QString::fromUtf8(item) == QLatin1String("mnuBsaga")) peer().expect(251, ";;%;%;", 40).replyCode(100);
        EXPECT_EQ(adapters::popupMenu(menu), target);
        // Cleared inside the loop, since the next pass begins with a real popup again.
        adapters::setPopupMenuHook({});
        // Exactly one Click: the round that was closed without a choice must not have sent any.
        EXPECT_EQ(chosen.size(), 1);
        chosen.clear();
    }
}

// Besides the grey look, this calls click() from code, which a user could not do on a disabled
// item, and expects neither a message box nor an opened file.
TEST_F(MenusTest, TheHelpItemsStayGrey) {
    for (adapters::VbMenu* m : {menus->mnuEfni, menus->mnuLeitaAd, menus->mnuHelpOnHelp}) {
        EXPECT_FALSE(m->action()->isEnabled());
        m->click();
    }
    EXPECT_TRUE(boxes.boxes().isEmpty());
    EXPECT_TRUE(boxes.openedFiles().isEmpty());
}

// The first reply lists three queries, and for each a second request brings its description, whose
// second field becomes the caption: "11;Lóðaskrá;Lóðir sveitarfélags" gives "Lóðaskrá". The first
// query takes over the design item at index 0. The other two are loaded as indexes 1 and 2 and
// must stand before the separator lina2, not at the end of the menu.
TEST_F(MenusTest, TheReportMenuTakesOneItemPerQueryInOrder) {
    peer().expect(315, "TALVREPORT;", 40).list({"11;Lóðir;", "12;Eignir;", "13;Eigendur;"});
    peer().expect(448, "11;", 0).list({"11;Lóðaskrá;Lóðir sveitarfélags"});
    peer().expect(448, "12;", 0).list({"12;Eignaskrá;Eignir"});
    peer().expect(448, "13;", 0).list({"13;Eigendaskrá;Eigendur"});
    mat->SmidaSkyrsluvalmynd();
    QStringList file;
    // The three report items share one object name, so the caption is listed beside it to tell
    // them apart, with a mark on any item that is hidden.
    for (adapters::VbMenu* m : menus->mnugs->items()) file << m->objectName() + u':' + m->Caption() + (m->Visible() ? "" : " (falið)");
    EXPECT_EQ(file, (QStringList{"mnuOpna:&Opna", "mnuLoka:&Loka", "mnuPrinter:&Stilla prentara", "mnuPrint:&Prenta",
                                 "mnuAfhend:Skoða afhendingar", "mnuBreyttBstig:Skoða Breytingar á byggingarstigi",
                                 "mnuStadaBstigs:Skoða stöðu byggingarstigs í VQ", "mnustillingar:Stillingar",
                                 "mnuReport:Lóðaskrá", "mnuReport:Eignaskrá", "mnuReport:Eigendaskrá", "lina2:-",
                                 "mnuHae:H&ætta"}));
    EXPECT_EQ(menus->mnuReport(2)->Index(), 2);
}

// When the query list is answered with code 100, the design item is hidden and not removed. The
// array keeps its element 0, so code that refers to it still finds it.
TEST_F(MenusTest, NoReportQueryHidesTheDesignItem) {
    peer().expect(315, "TALVREPORT;", 40).replyCode(100);
    mat->SmidaSkyrsluvalmynd();
    EXPECT_FALSE(menus->mnuReport(0)->Visible());
    EXPECT_EQ(menus->mnuReport.Count(), 1);
}

TEST_F(MenusTest, ClosingWithOnlyTheMainWindowOpenSaysSo) {
    menus->mnuLoka->click();
    EXPECT_EQ(boxes.texts(), QStringList{"Allir gluggar lokaðir"});
    mat->Command3D1[2]->click();   // the toolbar's close button
    EXPECT_EQ(boxes.texts().last(), "Allir gluggar lokaðir");
}

TEST_F(MenusTest, ClosingUnloadsTheActiveChildAndNeverTheMainWindow) {
    // Guarded, because closing may delete the form or just unload it. The check below accepts
    // either outcome and does not touch a deleted object.
    QPointer<adapters::VbForm> child = openChild(QStringLiteral("frmEinn"));
    mat->activateChild(child);
    ASSERT_EQ(mat->ActiveForm(), child.data());
    menus->mnuLoka->click();
    EXPECT_FALSE(child && child->isLoaded());
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // other windows loaded, none of the frame's children active: the main window is the active one
    // (the main window itself is not loaded here, so two stand for it and another)
    QPointer<adapters::VbForm> other = new adapters::VbForm(QStringLiteral("frmAnnar"));
    other->Load();
    QPointer<adapters::VbForm> third = new adapters::VbForm(QStringLiteral("frmThridji"));
    third->Load();
    mat->Command3D1[2]->click();   // the toolbar's close button
    EXPECT_EQ(boxes.texts(), QStringList{"Ekki hægt að loka aðalglugga"});
    EXPECT_TRUE(other->isLoaded());
    // Here the menu item and the toolbar button part ways: the button has just refused to close
    // the main window, while the menu item reports that all windows are closed.
    menus->mnuLoka->click();
    EXPECT_EQ(boxes.texts().last(), "Allir gluggar lokaðir");
    delete other.data();
    delete third.data();
}

TEST_F(MenusTest, OpenClosesEveryWindowAndShowsTheSearch) {
    int searches = 0;
    // Counts the requests for the search window in place of opening one. TearDown resets the
    // hooks, which drops this reference to the local counter.
    shell::matHooks().showSearchWindow = [&] { ++searches; };
    QPointer<adapters::VbForm> a = openChild(QStringLiteral("frmA"));
    QPointer<adapters::VbForm> b = openChild(QStringLiteral("frmB"));
    menus->mnuOpna->click();
    EXPECT_FALSE(a && a->isLoaded());
    EXPECT_FALSE(b && b->isLoaded());
    EXPECT_TRUE(mat->isVisible() || !mat->isLoaded()) << "the main window is left alone";
    EXPECT_EQ(searches, 1);
    menus->mnuOpna->click();
    EXPECT_EQ(searches, 2) << "with only the main window open the search still opens";
}

TEST_F(MenusTest, TheWindowListNamesTheChildren) {
    openChild(QStringLiteral("frmA"));
    adapters::VbForm* b = openChild(QStringLiteral("frmB"));
    // The window list is filled when the menu is about to show. Sending the signal by hand does
    // that without opening the menu, which would wait for a user.
    emit menus->mnuGluggar->menu()->aboutToShow();
    QStringList listed;
    // Items from the design carry an object name and the window entries do not, which is how the
    // two are told apart. The star marks the checked entry, which has to be the active window,
    // here the one opened last.
    for (QAction* a : menus->mnuGluggar->menu()->actions())
        if (!a->isSeparator() && a->objectName().isEmpty()) listed << a->text() + (a->isChecked() ? "*" : "");
    EXPECT_EQ(listed, (QStringList{"&1 frmA", "&2 frmB*"}));
    EXPECT_EQ(mat->ActiveForm(), b);
}

TEST_F(MenusTest, AnUnknownPrinterNameLeavesThePrinterButTheSetUpStillOpens) {
    int dialogsShown = 0;
    // Stands in for the program's own printer dialog and leaves a printer name in the session that
    // matches no device.
    MatMenus::showPrinterDialog() = [&] {
        ++dialogsShown;
        core::session().gPrentari = QStringLiteral("unknown");
    };
    auto device = std::make_shared<adapters::RecordingPrintDevice>(QSizeF(11000, 15500), QStringLiteral("Fyrri"));
    adapters::Printer().setDevice(device);
    // Switched off beforehand, so that finding it on below shows that the command did it.
    adapters::Printer().setTrackDefault(false);
    menus->mnuPrinter->click();
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(adapters::Printer().DeviceName(), "Fyrri");
    EXPECT_TRUE(adapters::Printer().TrackDefault());
    // The system's printer set-up still has to be opened after the name was not found.
    EXPECT_EQ(dialogs->calls, QStringList{"printer"});
    adapters::Printer().setDevice(nullptr);
}

// With no printer every print goes to a file of its own in the documents folder, never over an earlier
// one, and once it is done a box over the window names it, and the status line too, "&" as written:
// Villuleit's "Prenta", the preview's "Prenta...", Skrár -> Prenta and the toolbar's printer, the last
// three within one second.
TEST_F(MenusTest, WithNoPrinterEachPrintIsANewFileThatTheStatusLineNames) {
    QTemporaryDir home;
    // HOME and the configuration folder both point into the temporary directory. Qt looks up the
    // documents folder through them, so the prints end up in its Documents folder and not in the
    // real user's.
    ScopedEnv h("HOME", QFile::encodeName(home.path()));
    ScopedEnv x("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    // A clock that stands still gives each print the same time stamp. Two prints with one title
    // then compete for the same file name, which is the case to be checked.
    FixedClock clock(QDateTime(QDate(2026, 12, 16), QTime(22, 30, 5)));
    const auto systemDefault = adapters::systemDefaultPrinter();
    adapters::systemDefaultPrinter() = [] { return QString(); };
    adapters::Printer().setDevice(nullptr);
    const QString docs = home.filePath(QStringLiteral("Documents"));
    QStringList told;
    // Called right after a print with the file name it should have made. It compares the status
    // line and the last box with the full path, and checks that the file on disk is not empty. The
    // ASSERT leaves just this lambda, and it keeps last() from being called on an empty list.
    const auto tellsOf = [&](const QString& file) {
        QCoreApplication::sendPostedEvents();   // the status line is written once the print's work is done
        const QString message = core::statusLine().panelText(core::StatusPanel::panBod);
        told << message;
        EXPECT_EQ(message, QStringLiteral("Prentað í skrá: ") + docs + u'/' + file);
        ASSERT_FALSE(boxes.texts().isEmpty());
        EXPECT_EQ(boxes.texts().last(), message) << "told in a box over the window it was printed from";
        EXPECT_TRUE(QFileInfo(docs + u'/' + file).size() > 0) << file.toStdString();
    };

    core::frmVilla* errors = core::villulisti();
    errors->Lstvilla->columnHeaders().Add(QStringLiteral("Villa"), 3000);
    errors->Lstvilla->listItems().Add(0, QStringLiteral("V1"), QStringLiteral("Vantar flatarmál"));
    errors->Show();
    QTest::mouseClick(errors->butBod(1), Qt::LeftButton);
    tellsOf(QStringLiteral("Villur og athugasemdir 2026-12-16 22.30.05.pdf"));
    errors->Unload();

    reports::frmskyrslur* preview = reports::frmskyrslur::instance();
    // The trailing space in the caption is dropped from the file name and the "&" is kept.
    preview->setCaption(QStringLiteral("Uppruni FOK & SAF "));
    preview->VSskyrsla().StartDoc();
    preview->VSskyrsla().Paragraph(QStringLiteral("L123456"));
    preview->VSskyrsla().EndDoc();
    preview->Show();
    QTest::mouseClick(preview->printButton, Qt::LeftButton);
    tellsOf(QStringLiteral("Uppruni FOK & SAF 2026-12-16 22.30.05.pdf"));
    preview->Unload();

    adapters::VbForm* table = openChild(QStringLiteral("Skráningartafla"));
    auto* grid = adapters::named(new adapters::SpreadGrid(table), QStringLiteral("sprTafla"));
    grid->setMaxCols(2);
    grid->setMaxRows(2);
    grid->SetText(1, 1, QStringLiteral("0101"));
    // The print command works on the grid that has the focus in the active window, so both are set
    // before the menu item is clicked.
    mat->activateChild(table);
    grid->setFocus();
    boxes.answer(6);   // "Prenta öll gögn í töflu ": yes
    menus->mnuPrint->click();
    tellsOf(QStringLiteral("Skráningartafla 2026-12-16 22.30.05.pdf"));
    // The name for 22.30.05 is already taken by the print from the menu, so the next two get "
    // (2)" and " (3)" in front of the extension.
    for (const char* file : {"Skráningartafla 2026-12-16 22.30.05 (2).pdf", "Skráningartafla 2026-12-16 22.30.05 (3).pdf"}) {
        boxes.answer(6);
        QTest::mouseClick(mat->Command3D1[0], Qt::LeftButton);   // the toolbar's printer
        tellsOf(QString::fromUtf8(file));
    }
    // One file from the error list, one from the preview and three from the grid make five; an
    // overwritten file would leave fewer.
    EXPECT_EQ(QDir(docs).entryList(QDir::Files).size(), 5);
    // removeDuplicates returns how many entries it took out, so 0 means that each print reported a
    // name of its own.
    EXPECT_EQ(told.removeDuplicates(), 0);

    adapters::systemDefaultPrinter() = systemDefault;
    adapters::Printer().setDevice(nullptr);
}

TEST_F(MenusTest, TheToolbarItemShowsAndHidesTheToolbar) {
    for (bool expected : {false, true, false}) {
        // The item starts out checked, so the first trigger must hide the toolbar. A handler that
        // turned the check over once more, after Qt has done so, would leave it where it began and
        // fail at once.
        menus->mnuLina->action()->trigger();   // as the user chooses it: Qt turns the check over first
        EXPECT_EQ(menus->mnuLina->Checked(), expected);
        EXPECT_EQ(menus->mnuLina->action()->isChecked(), expected);
        EXPECT_EQ(adapters::Visible(mat->PicToolBar), expected);
    }
}

TEST_F(MenusTest, TheToolbarColourIsStoredAndPaintedAtOnce) {
    dialogs->colorAnswer = 0x00C0FFL;
    menus->mnuBackColor->click();
    EXPECT_EQ(shell::shellState().gHnappalitur, 0x00C0FF);
    // Colours are stored as decimal text, so 0x00C0FF is saved as 49407.
    EXPECT_EQ(adapters::GetSetting("Litir", "Back"), QString::number(0x00C0FF));
    for (QWidget* w : std::initializer_list<QWidget*>{mat->PicToolBar, mat->Panel3D1, mat->Frame1, mat->picVerkefni,
                                                      mat->frVinnufj})
        EXPECT_EQ(adapters::BackColor(w), 0x00C0FF) << w->objectName().toStdString();

    dialogs->colorAnswer.reset();   // cancelled: the colour stays and is stored again
    // A foreign value is put into the settings first. If the cancelled dialog skipped the saving,
    // "1" would still be there at the end.
    adapters::SaveSetting("Litir", "Back", "1");
    menus->mnuBackColor->click();
    EXPECT_EQ(shell::shellState().gHnappalitur, 0x00C0FF);
    EXPECT_EQ(adapters::GetSetting("Litir", "Back"), QString::number(0x00C0FF));
}

TEST_F(MenusTest, TheHeadingColourReachesTheGridsOfEveryWindowHiddenOrNot) {
    adapters::VbForm* child = openChild(QStringLiteral("frmA"));
    auto* shown = new adapters::SpreadGrid(child);
    // This window is never shown and is a plain QWidget, not one of the program's forms. Its grid
    // is reached only if the command looks beyond visible windows and registered forms.
    QWidget hiddenWindow;
    auto* hidden = new adapters::SpreadGrid(&hiddenWindow);
    dialogs->colorAnswer = 0x808080L;
    menus->mnuShadowColor->click();
    EXPECT_EQ(core::session().gSkuggalitur, 0x808080);
    EXPECT_EQ(adapters::GetSetting("Litir", "Shadow"), QString::number(0x808080));
    EXPECT_EQ(shown->ShadowColor(), 0x808080);
    EXPECT_EQ(hidden->ShadowColor(), 0x808080);
    EXPECT_EQ(dialogs->calls, QStringList{"color"});
}

// ---- the settings dialog

namespace {

// A printer that takes 250 ms a page on the program's clock, and the clerk who presses during a page.
class SlowPrinter : public adapters::PrintDevice {
public:
    QString deviceName() const override { return recorder.deviceName(); }
    QString port() const override { return recorder.port(); }
    QSizeF printableSize(QPageLayout::Orientation o) override { return recorder.printableSize(o); }
    QPaintDevice* metricsDevice() override { return recorder.metricsDevice(); }
    double twipsPerDeviceUnit() const override { return 1.0; }
    // Opens the job on the recorder and wraps the result. A refused job is passed on as null and
    // leaves the page count alone. The count starts at 1 because the first page exists as soon as
    // the job is open; newPage adds the later ones.
    std::unique_ptr<adapters::PrintSurface> open(const QString& job, QPageLayout::Orientation o) override {
        auto inner = recorder.open(job, o);
        if (!inner) return nullptr;
        pages = 1;
        return std::make_unique<Surface>(*this, std::move(inner));
    }

    adapters::RecordingPrintDevice recorder;
    // The program's clock is made to read this value, so time moves on only when a page is begun
    // and the test does not have to wait.
    QDateTime now{QDate(2026, 12, 16), QTime(9, 0)};
    int pages = 0;          // begun in the last job
    int pressDuring = 0;    // the page the clerk presses during; 0 never
    int pagesAfterPress = 0;
    bool pressed = false;
    bool stopShown = false;   // the dialog stood when the clerk pressed
    // May be empty. It is called only on the page named by pressDuring, and with pressDuring at 0
    // that page never comes, since newPage counts from 2 upwards.
    std::function<void(QDialog&)> press;

private:
    // Passes the drawing through to the recorder's surface and uses page breaks to move the clock
    // and to play the user. It holds a reference to the device, so the device has to outlive the
    // print job.
    class Surface : public adapters::PrintSurface {
    public:
        Surface(SlowPrinter& d, std::unique_ptr<adapters::PrintSurface> inner) : m_d(d), m_inner(std::move(inner)) {}
        QSizeF printableSize() const override { return m_inner->printableSize(); }
        QPaintDevice* metricsDevice() override { return m_inner->metricsDevice(); }
        double twipsPerDeviceUnit() const override { return m_inner->twipsPerDeviceUnit(); }
        void drawText(const QRectF& r, int flags, const QString& t, const QFont& f) override { m_inner->drawText(r, flags, t, f); }
        void drawLine(const QPointF& a, const QPointF& b, double w) override { m_inner->drawLine(a, b, w); }
        void fillRect(const QRectF& r, const QColor& c) override { m_inner->fillRect(r, c); }
        // Advances the clock, begins the page and then decides whether this is the page to press
        // on. With pressDuring at 8, the job opens on page 1 and the seventh call begins page 8
        // and presses. A further call would find pressed already set and count a page too many.
        void newPage() override {
            m_d.now = m_d.now.addMSecs(250);
            m_inner->newPage();
            // Tested before pressed is set below, so the page on which the press happens is not
            // counted as one after it.
            if (m_d.pressed) ++m_d.pagesAfterPress;
            if (++m_d.pages != m_d.pressDuring) return;
            m_d.pressed = true;
            // The dialog belongs to the print command and is not handed to the printer, so it is
            // looked up among the top-level windows. If none is visible, stopShown stays false and
            // the test reports it.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* stop = qobject_cast<adapters::WorkProgress*>(w); stop && stop->isVisible()) {
                    m_d.stopShown = true;
                    m_d.press(*stop);
                }
        }
        bool finish() override { return m_inner->finish(); }
        void abort() override { m_inner->abort(); }

    private:
        SlowPrinter& m_d;
        std::unique_ptr<adapters::PrintSurface> m_inner;
    };
};

}  // namespace

// "Prentun í gangi" of a grid's print and "Prenta..." of the report window are the print command's own:
// the clerk's Cancel ("Hætta") or Esc, made while a page is drawn, stops the print before the next page.
TEST_F(MenusTest, ThePrintsStopDialogStopsThePrintAtTheNextPage) {
    auto printer = std::make_shared<SlowPrinter>();
    adapters::Printer().setDevice(printer);
    // The lambda holds a share of the printer, so the clock stays valid for as long as it is
    // installed.
    adapters::setClock([printer] { return printer->now; });

    adapters::VbForm* table = openChild(QStringLiteral("Skráningartafla"));
    auto* grid = adapters::named(new adapters::SpreadGrid(table), QStringLiteral("sprTafla"));
    grid->setMaxCols(2);
    // 1500 rows, like the 1500 paragraphs of the report below, are meant to fill well over the 20
    // pages checked later, so a stop at page 8 is clearly in the middle of the print.
    grid->setMaxRows(1500);
    for (int r = 1; r <= 1500; ++r) grid->SetText(1, r, QStringLiteral("lína %1").arg(r));
    reports::frmskyrslur* preview = reports::frmskyrslur::instance();
    preview->VSskyrsla().StartDoc();
    for (int i = 1; i <= 1500; ++i) preview->VSskyrsla().Paragraph(QStringLiteral("lína %1").arg(i));
    preview->VSskyrsla().EndDoc();
    // The report window is hidden and the grid given the focus again, because the toolbar's
    // printer acts on whatever is active and the cases share both windows.
    const auto fromGrid = [&] {
        preview->Hide();
        mat->activateChild(table);
        grid->setFocus();
        boxes.answer(6);   // "Prenta öll gögn í töflu ": yes
        QTest::mouseClick(mat->Command3D1[0], Qt::LeftButton);   // the tool bar's printer
    };
    const auto fromReport = [&] {
        preview->Show();
        QTest::mouseClick(preview->printButton, Qt::LeftButton);
    };
    const auto cancel = [](QDialog& stop) { pointer::clickLater(stop.findChild<QPushButton*>()); };
    // The key events are posted, not sent, because this runs in the middle of a page break. They
    // wait in the queue until the printing code next processes events, as a real key press would.
    const auto escape = [](QDialog& stop) {
        QWidget* focus = stop.focusWidget() ? stop.focusWidget() : &stop;
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(focus, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
    };
    const struct {
        const char* name;
        std::function<void()> print;
        std::function<void(QDialog&)> press;   // none: every page
    } cases[] = {{"the grid, to its end", fromGrid, {}},   {"the grid, Cancel", fromGrid, cancel},
                 {"the grid, Esc", fromGrid, escape},      {"the report, to its end", fromReport, {}},
                 {"the report, Hætta", fromReport, cancel}, {"the report, Esc", fromReport, escape}};
    int needed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        printer->recorder.records.clear();
        // Page 5 begins after four page breaks of 250 ms, that is 1000 ms into the job. Page 8 is
        // thus well after the dialog has come up.
        printer->pressDuring = c.press ? 8 : 0;   // the dialog stands from the fifth page on
        printer->press = c.press;
        printer->pressed = printer->stopShown = false;
        printer->pagesAfterPress = 0;
        c.print();
        QCoreApplication::processEvents();
        const auto count = [&](adapters::PrintRecord::Kind k) {
            return std::count_if(printer->recorder.records.begin(), printer->recorder.records.end(),
                                 [k](const adapters::PrintRecord& r) { return r.kind == k; });
        };
        if (!c.press) {
            // The uninterrupted case stands before the two cancelled ones of the same source, so
            // its page total is at hand for their failure messages.
            needed = printer->pages;
            EXPECT_GT(needed, 20);
            EXPECT_EQ(count(adapters::PrintRecord::Finish), 1);
            continue;
        }
        EXPECT_TRUE(printer->stopShown);
        // The press comes as page 8 begins, so that page may be completed but a ninth must not
        // start. The job must then end with one abort and no finish.
        EXPECT_EQ(printer->pages, 8) << "of " << needed;
        EXPECT_EQ(printer->pagesAfterPress, 0) << "no page after the press";
        EXPECT_EQ(count(adapters::PrintRecord::Abort), 1);
        EXPECT_EQ(count(adapters::PrintRecord::Finish), 0);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(qobject_cast<adapters::WorkProgress*>(w) && w->isVisible()) << "the dialog went with the print";
    }
    // Restores the real clock and drops the share of the printer that the lambda was holding.
    adapters::setClock({});
    adapters::Printer().setDevice(nullptr);
}

// Adds a way to open the settings dialog as the user does, through the menu item.
struct SettingsTest : MenusTest {
    shell::frmStillingar* open() {
        menus->mnustillingar->click();
        shell::frmStillingar* d = shell::frmStillingar::ifLoaded();
        // ASSERT_NE cannot be used in a function that returns a value, so this just records the
        // failure and the callers assert on the pointer themselves.
        EXPECT_NE(d, nullptr);
        return d;
    }
};

TEST_F(SettingsTest, APeriodOfNoughtStopsTheIdleTimerAndThreeStartsIt) {
    // Set before the dialog opens, since the dialog fills its field from this value.
    shell::shellState().gPulsBil = 5;
    shell::frmStillingar* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->fppuls->Value(), 5);
    EXPECT_TRUE(d->isVisible());
    // The timer has to be running at the start, or finding it stopped after the save would prove
    // nothing.
    ASSERT_TRUE(mat->adgerdarleysi->Enabled());
    typing::retype(d->fppuls->editor(), QStringLiteral("0"));
    QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
    EXPECT_FALSE(mat->adgerdarleysi->Enabled());
    EXPECT_EQ(shell::shellState().gPulsBil, 0);
    EXPECT_EQ(adapters::GetSetting("puls", "puls"), "0");
    EXPECT_NE(shell::frmStillingar::ifLoaded(), nullptr) << "saving keeps the dialog open";

    typing::retype(d->fppuls->editor(), QStringLiteral("3"));
    QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
    EXPECT_TRUE(mat->adgerdarleysi->Enabled());
    EXPECT_EQ(shell::shellState().gPulsBil, 3);
    EXPECT_EQ(adapters::GetSetting("puls", "puls"), "3");

    // An emptied field is saved as 0 and not as the previous 3.
    typing::retype(d->fppuls->editor(), QString());
    QTest::mouseClick(d->cmdStadfesta, Qt::LeftButton);
    EXPECT_EQ(shell::shellState().gPulsBil, 0) << "an empty period is no heartbeat";
    QTest::mouseClick(d->cmdTilBaka, Qt::LeftButton);
    EXPECT_EQ(shell::frmStillingar::ifLoaded(), nullptr);
}

// A stored browser name, the entry the dialog should select for it, and the text that saving that
// entry should write back.
struct BrowserCase {
    const char* stored;   // nullptr: never stored
    int entry;
    const char* saved;
};
// A name that matches no entry falls back to entry 0, and saving then replaces it: "Firefox" goes
// in and "Sjálfgefinn" comes out. The older spelling "Sjálfgefið" is replaced in the same way,
// while the two names that are in the list come back as they were.
const BrowserCase kBrowsers[] = {
    {nullptr, 0, "Sjálfgefinn"}, {"Sjálfgefið", 0, "Sjálfgefinn"}, {"Chrome", 1, "Chrome"},
    {"Edge", 2, "Edge"},         {"Firefox", 0, "Sjálfgefinn"},
};

TEST_F(SettingsTest, TheStoredBrowserIsChosenAndSavedByItsEntry) {
    for (const auto& c : kBrowsers) {
        SCOPED_TRACE(c.stored ? c.stored : "unset");
        if (c.stored) adapters::SaveSetting("Almennt", "Vafri", QString::fromUtf8(c.stored));
        else adapters::UserSettings::instance().remove("Almennt", "Vafri");
        shell::frmStillingar* d = open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->cobVafri->ListIndex(), c.entry);
        pointer::clickButton(d->cmdStadfesta);
        EXPECT_EQ(adapters::GetSetting("Almennt", "Vafri"), QString::fromUtf8(c.saved));
        // Saving leaves the dialog open, so it is closed here; the next pass then opens a new one
        // that reads the setting just stored.
        pointer::clickButton(d->cmdTilBaka);
    }
}

TEST_F(SettingsTest, TheTemplateComesFromTheSettingsElseTheClientFile) {
    {
        SCOPED_TRACE("from the client settings file, missing: the file's \"unknown\" is no path");
        shell::frmStillingar* d = open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtskra->Text(), "");
        EXPECT_EQ(d->txtskra->toolTip(), "");
        // the path is set through the chooser only: typing in the field changes nothing
        d->txtskra->SetFocus();
        QTest::keyClicks(d->txtskra->editor(), QStringLiteral("/heima/skjal.xlsm"));
        EXPECT_EQ(d->txtskra->Text(), "");
        pointer::clickButton(d->cmdStadfesta);
        EXPECT_EQ(adapters::GetSetting("Almennt", "ExcelTemp"), "");
        pointer::clickButton(d->cmdTilBaka);
    }
    {
        SCOPED_TRACE("a file chosen");
        shell::frmStillingar* d = open();
        ASSERT_NE(d, nullptr);
        // The recorder hands this path to the dialog as if the user had picked the file, and it
        // keeps the request so that title, filter and default name can be checked.
        dialogs->fileAnswer = QStringLiteral("/skjol/skraning.xlsm");
        pointer::clickButton(d->Command1);
        ASSERT_EQ(dialogs->fileRequests.size(), 1);
        const adapters::FileRequest& r = dialogs->fileRequests[0];
        EXPECT_EQ(r.title, "Velja grunnskjal fyrir skráningartöflur");
        EXPECT_EQ(r.defaultExt, ".xlsm");
        EXPECT_EQ(r.filter, "Excel (*.xls;*.xlsm)|*.xls;*.xlsm|Allt (*.*)|*.* ");
        EXPECT_EQ(r.fileName, "*.xlsm");
        EXPECT_EQ(d->txtskra->Text(), "/skjol/skraning.xlsm");
        pointer::clickButton(d->cmdStadfesta);
        EXPECT_EQ(adapters::GetSetting("Almennt", "ExcelTemp"), "/skjol/skraning.xlsm");
        // Without an answer the recorder plays a user who cancels.
        dialogs->fileAnswer.reset();
        pointer::clickButton(d->Command1);
        EXPECT_TRUE(boxes.boxes().isEmpty()) << "a cancel with a template set says nothing";
        pointer::clickButton(d->cmdTilBaka);
    }
}

// ---- the About box

TEST_F(MenusTest, TheAboutBoxNamesTheProgramAndHasNoSystemInformation) {
    QStringList seen;
    // Registered before the menu item is clicked, because the box is modal and click() returns
    // only after it has closed. The handler has to finish with OK for that reason, and the system
    // information button is pressed before it.
    boxes.onDialog(QStringLiteral("frmUm"), [&](QDialog& dialog) {
        auto& box = static_cast<shell::frmUm&>(dialog);
        seen << box.Caption() << box.lblTitle->Caption() << box.lblVersion->Caption() << box.lblDescription->Caption();
        pointer::clickButton(box.cmdSysInfo);
        pointer::clickButton(box.cmdOK);
    });
    menus->mnuUm->click();
    EXPECT_EQ(seen, (QStringList{"Um Talvorn", "Talvorn", "Útgáfa 1.3.52", "Skráningarkerfi Falkrasts"}));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].plain);
    EXPECT_EQ(boxes.boxes()[0].text, "System Information Is Unavailable At This Time");
    // No outside program may be started for the system information; the one plain message is the
    // whole response.
    EXPECT_TRUE(boxes.processes().isEmpty());
    // Once closed, the box must also be gone from the list of forms, not just hidden.
    EXPECT_EQ(adapters::findForm(QStringLiteral("frmUm")), nullptr);
}

}  // namespace
