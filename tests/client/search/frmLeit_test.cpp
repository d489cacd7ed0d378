#include "searchfixture.h"

#include "gridfit.h"

#include "typing.h"

#include "fpedit.h"
#include "frmSia.h"
#include "frmSiaLod.h"
#include "parts.h"
#include "shellstate.h"
#include "timertick.h"
#include "frmVHeiti.h"
#include "pointer.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <thread>

// A stand-in for the address-name list: its grid and text box by their names.
struct NameListStandIn : adapters::VbForm {
    NameListStandIn() : adapters::VbForm(QStringLiteral("frmVHeiti")) {
        sprHeiti = adapters::named(new adapters::SpreadGrid(this), QStringLiteral("sprHeiti"));
        sprHeiti->setMaxCols(5);
        txtHeiti = adapters::named(new adapters::FpText(this), QStringLiteral("txtHeiti"));
    }
    adapters::SpreadGrid* sprHeiti;
    adapters::FpText* txtHeiti;
};

struct FrmLeitTest : SearchTest {
    // What a search by the place identifier "1234-56" asks, none of it found.
    void expectEmptyPlaceSearch(int delayMs = 0) {
        peer().expect(109, "0", 0).replyOk();
        expectPeriods();
        peer().expect(645, "123456*;123456*;", 40).list({}).delayMs(delayMs);
        expectRight("NYLODTAKKI", "0", false);
    }

    search::frmLeit* leit() { return search::frmLeit::instance(); }
};

TEST_F(FrmLeitTest, StreetWinsOverNumber) {
    auto* names = new NameListStandIn;
    search::searchHooks().frmVHeiti = [names] { names->Load(); return names; };
    search::frmLeit* f = leit();
    typing::retype(f->txtHeiti->editor(), QStringLiteral("Laugavegur"));
    typing::retype(f->txtPLandnr->editor(), QStringLiteral("F2001234"));
    peer().expect(109, "0", 0).replyOk();
    peer().expect(659, "0000*;Laugavegur;Laugavegur;1;", 40).list({"x;17;2001234;Laugavegur 1;Reykjavík;102030;"});
    QTest::mouseClick(f->butLeita, Qt::LeftButton);
    EXPECT_EQ(names->sprHeiti->GetText(1, 1), "Laugavegur 1");
    EXPECT_EQ(names->sprHeiti->GetText(4, 1), "17");
    EXPECT_EQ(names->sprHeiti->MaxRows(), 1);
    EXPECT_EQ(names->txtHeiti->Text(), "Laugavegur");
    EXPECT_FALSE(menu("mnuSiur")->Enabled());
}

TEST_F(FrmLeitTest, ShortNumberAndBlankFieldsSendOnlyTheSwitch) {
    struct Case { const char* number; const char* message; };
    const Case cases[] = {{"F2001", "Ekki rétt númer"}, {"", "Vantar skilyrði"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        boxes.clear();
        search::frmLeit* f = leit();
        typing::retype(f->txtPLandnr->editor(), QString::fromLatin1(c.number));
        peer().expect(109, "0", 0).replyOk();
        QTest::mouseClick(f->butLeita, Qt::LeftButton);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(f->isLoaded());
    }
}

TEST_F(FrmLeitTest, PlaceIdentifierPrefixFillsTheListInSearchMode) {
    search::frmLeit* f = leit();
    typeIntoSearch(f->txtPStadgr, QStringLiteral("1234-56"));
    expectEmptyPlaceSearch();
    QTest::mouseClick(f->butLeita, Qt::LeftButton);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ListaHamur, 3);
    EXPECT_TRUE(adapters::Enabled(w->butMeira));
    EXPECT_FALSE(adapters::Visible(w->frstodur));   // the delivered list's state boxes are not for a search
}

// The parcel list a search fills, shown: each cell keeps the letters of its text that fit, with no
// ellipsis, and the municipality and locality code reads whole on every row.
TEST_F(FrmLeitTest, TheListASearchFillsShowsWhatFitsOfEachCell) {
    search::frmLeit* f = leit();
    f->txtPStadgr->setText(QStringLiteral("1234-56"));
    peer().expect(109, "0", 0).replyOk();
    expectPeriods();
    peer().expect(645, "123456*;123456*;", 40)
        .list({searchRecord("0000", "01234560", "102030", "Íbúðarhúsalóð við Laugaveg", "12", "0"),
               searchRecord("1234", "56789012", "102031", "Laugavegur", "x")});
    expectRight("BREYTA_STOFNHLUTA", "102030", true);
    expectRight("NYLODTAKKI", "0", false);
    QTest::mouseClick(f->butLeita, Qt::LeftButton);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    w->QWidget::show();
    QApplication::processEvents();
    adapters::SpreadGrid* g = w->sprLand;
    ASSERT_EQ(g->MaxRows(), 2);
    EXPECT_EQ(g->GetText(1, 1), "0000-00 01234560");
    QStringList cuts = cellsNotKeepingWhatFits(g, "sprLand");
    cuts << firstWordsCut(g, 1, "sprLand");
    EXPECT_TRUE(cuts.isEmpty()) << qPrintable(cuts.join(u'\n'));
}

// A search that finds nothing keeps the last list, and its "Fann ekki færslu" stands over it and over what
// follows of itself.
TEST_F(FrmLeitTest, ASearchThatFindsNothingSaysSoOverTheLastList) {
    search::frmLeit* f = leit();
    f->txtPStadgr->setText(QStringLiteral("1234-56"));
    peer().expect(109, "0", 0).replyOk();
    expectPeriods();
    peer().expect(645, "123456*;123456*;", 40).list({searchRecord("0000", "01234560", "102030", "Íbúðarhúsalóð", "12", "0")});
    expectRight("BREYTA_STOFNHLUTA", "102030", true);
    expectRight("NYLODTAKKI", "0", false);
    QTest::mouseClick(f->butLeita, Qt::LeftButton);
    ASSERT_NE(search::frmVLand::ifLoaded(), nullptr);
    f->txtPStadgr->setText(QStringLiteral("9876-54"));
    peer().expect(109, "0", 0).replyOk();
    peer().expect(645, "987654*;987654*;", 40).replyCode(100);
    QTest::mouseClick(f->butLeita, Qt::LeftButton);
    EXPECT_EQ(search::frmVLand::ifLoaded()->sprLand->GetText(1, 1), "0000-00 01234560") << "the last list kept";
    expectTheWordStands(QStringLiteral("Fann ekki færslu"));
}

// A double click on "&Leita" searches once, the register slow or quick; what is typed into "Heiti" while
// the search waits for the register reaches the field after the reply, in its order.
TEST_F(FrmLeitTest, ADoubleClickSearchesOnceAndTypingMeanwhileReachesNoField) {
    for (const bool slow : {true, false}) {
        SCOPED_TRACE(slow ? "slow" : "quick");
        search::frmLeit* f = leit();
        f->txtHeiti->setText(QString());
        f->txtPStadgr->setText(QStringLiteral("1234-56"));
        expectEmptyPlaceSearch(slow ? 300 : 0);
        QWidget* heiti = f->txtHeiti->editor();
        // typed while the search waits for the reply of 645, into the program's queue
        std::atomic<bool> over{false};
        std::atomic<bool> posted{false};
        // the keys' time: between the double click's second press and the search's end
        const quint64 typedAt = static_cast<quint64>(QTest::lastMouseTimestamp) + QTest::mouseDoubleClickInterval + 100;
        std::thread typist([&, heiti, typedAt] {
            while (slow) {
                const bool stop = over;
                const auto sent = peer().transcript();
                if (std::any_of(sent.begin(), sent.end(), [](const talvpeer::Frame& fr) { return fr.nr == 645; })) {
                    for (const QChar c : QStringLiteral("Ás 2"))
                        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                            auto* key = new QKeyEvent(type, Qt::Key_unknown, Qt::NoModifier, QString(c));
                            key->setTimestamp(typedAt);
                            QCoreApplication::postEvent(heiti, key);
                        }
                    posted = true;
                    return;
                }
                if (stop) return;
                std::this_thread::yield();
            }
        });
        pointer::doubleClickLater(f->butLeita, 80, slow ? std::function<void()>() : [] { QApplication::processEvents(); });
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        over = true;
        typist.join();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        EXPECT_EQ(link.problems(), "") << "one search";
        if (slow) {
            EXPECT_TRUE(posted);
            EXPECT_EQ(f->txtHeiti->Text(), "") << "what was typed meanwhile is dropped";
        }
        if (auto* w = search::frmVLand::ifLoaded()) w->Unload();
    }
}

// Enter pressed again while the register is slow on the search's reply: the program reads it only once
// the search is over, and it was made during the search, so it starts no second one.
TEST_F(FrmLeitTest, TwoEntersWhileTheSearchWaitsSearchOnce) {
    mat->show();
    mat->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mat));
    search::frmLeit* f = leit();
    f->Show();
    f->txtHeiti->setText(QString());
    f->txtPStadgr->setText(QStringLiteral("1234-56"));
    f->txtPStadgr->setFocus();
    QApplication::processEvents();
    QWidget* field = QApplication::focusWidget();
    ASSERT_TRUE(field && (field == f->txtPStadgr || f->txtPStadgr->isAncestorOf(field)));
    expectEmptyPlaceSearch(300);
    // the keys on the events' clock: the second press comes long after the first, within the search
    const quint64 first = pointer::nextPressTime();
    const quint64 second = first + 600;
    const auto enter = [field](quint64 at) {
        for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            auto* e = new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            e->setTimestamp(type == QEvent::KeyPress ? at : at + 1);
            QCoreApplication::postEvent(field, e);
        }
    };
    // the search ends after the second press was made
    QTest::lastMouseTimestamp = static_cast<int>(second + 1);
    std::atomic<bool> over{false};
    std::atomic<bool> posted{false};
    std::thread user([&] {
        while (!over) {
            const auto sent = peer().transcript();
            if (std::any_of(sent.begin(), sent.end(), [](const talvpeer::Frame& fr) { return fr.nr == 645; })) {
                enter(second);
                posted = true;
                return;
            }
            std::this_thread::yield();
        }
    });
    enter(first);
    for (int i = 0; i < 3 && !posted; ++i) QApplication::processEvents();
    over = true;
    user.join();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    pointer::afterAClick(second + 1);
    EXPECT_TRUE(posted);
    EXPECT_EQ(link.problems(), "") << "one search";
    if (auto* w = search::frmVLand::ifLoaded()) w->Unload();
}

// Enter is "&Leita" pressed, a command of the window: pressed while "&Vinnugögn" lists the work data, it
// is read at the listing's last round of events and starts no search inside the listing.
TEST_F(FrmLeitTest, AnEnterWhileTheWorkListLoadsStartsNoSearch) {
    mat->show();
    mat->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mat));
    search::frmLeit* f = leit();
    f->Show();
    f->txtPStadgr->setText(QStringLiteral("1234-56"));
    f->txtPStadgr->setFocus();
    QApplication::processEvents();
    QWidget* field = QApplication::focusWidget();
    ASSERT_TRUE(field && (field == f->txtPStadgr || f->txtPStadgr->isAncestorOf(field)));
    expectClasses();
    expectPeriods();
    peer().expect(193, "105;105;", 40).list({});
    expectRight("TEIKN", "0", true);
    // in the program's queue while the list is fetched
    for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(field, new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    QTest::mouseClick(f->butVinnug(0), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(link.problems(), "") << "the work list only, no search";
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ListaHamur, 1);
}

TEST_F(FrmLeitTest, WorkDataAndDeliveredData) {
    search::frmLeit* f = leit();
    expectClasses();   // the work lists' wide layout loads the class filter again
    expectPeriods();
    peer().expect(193, "105;105;", 40).list({});
    expectRight("TEIKN", "0", true);
    QTest::mouseClick(f->butVinnug(0), Qt::LeftButton);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ListaHamur, 1);
    EXPECT_TRUE(menu("mnuSiur")->Enabled());

    peer().expect(273, "0;105;0000-00;8999-99; ;12;", 40).list({});
    expectRight("TEIKN", "0", true);
    QTest::mouseClick(f->butVinnug(1), Qt::LeftButton);
    EXPECT_EQ(w->ListaHamur, 2);
    EXPECT_EQ(w->labSvfn->Caption(), "0000-00: Reykjavík til og með 8999-99: Tilraunasveit");
    EXPECT_EQ(w->butMeira->Caption(), "Afh.gögn");
    EXPECT_TRUE(adapters::Visible(w->CmbTimabil));
    EXPECT_TRUE(adapters::Enabled(w->fpmSkyrr));
}

// The list a search showed is as narrow as the search's layout; listing the delivered parcels in it
// gives it the work lists' wide layout, with its state frame and period list inside it.
TEST_F(FrmLeitTest, TheDeliveredListAfterASearchTakesTheWideLayout) {
    search::frmLeit* f = leit();
    typeIntoSearch(f->txtPStadgr, QStringLiteral("1234-56"));
    expectEmptyPlaceSearch();
    QTest::mouseClick(f->butLeita, Qt::LeftButton);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(adapters::Width(w), 11900, 15);   // in whole pixels

    peer().expect(273, "0;105;0000-00;8999-99; ;12;", 40).list({});
    expectRight("TEIKN", "0", true);
    QTest::mouseClick(f->butVinnug(1), Qt::LeftButton);
    ASSERT_EQ(search::frmVLand::ifLoaded(), w);
    EXPECT_EQ(w->ListaHamur, 2);
    EXPECT_NEAR(adapters::Width(w), 14875, 15);
    ASSERT_TRUE(adapters::Visible(w->frstodur));
    // the inside of the window, or of its sub-window in the frame
    const int inside = adapters::pixelsToTwips(w->outerWindow()->contentsRect().width(), w);
    for (QWidget* c : {static_cast<QWidget*>(w->frstodur), static_cast<QWidget*>(w->CmbTimabil),
                       static_cast<QWidget*>(w->sprLand), static_cast<QWidget*>(w->Command4)}) {
        SCOPED_TRACE(qPrintable(c->objectName()));
        EXPECT_LE(adapters::Left(c) + adapters::Width(c), inside);
    }
    EXPECT_FALSE(w->sprLand->ColHidden(10));
}

// The work list after a delivered list filtered by class: its headings and captions tell no filter.
TEST_F(FrmLeitTest, TheWorkListAfterAFilteredDeliveredListTellsNoFilter) {
    shell::connectParts();   // the filter windows and the live filters they hold, joined as the program joins them
    search::frmLeit* f = leit();
    // the stored class filter goes with the request: blank before any choice, then a flag for each class
    auto expectDelivered = [this](const std::string& classes) {
        peer().expect(273, "0;105;0000-00;8999-99;" + classes + ";12;", 40).list({listRecord("100001")});
        expectRight("BREYTA_STOFNHLUTA", "100001", false);
        expectRight("TEIKN", "0", true);
    };
    expectClasses();
    expectPeriods();
    expectDelivered(" ");
    QTest::mouseClick(f->butVinnug(1), Qt::LeftButton);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sprLand->GetText(16, 0), "Fl.");

    // the user unticks class B in the class filter and "Atvinnulóðir" in the land-type filter
    boxes.onDialog(QStringLiteral("frmSia"), [](QDialog& d) {
        auto& sia = static_cast<search::frmSia&>(d);
        for (adapters::VbCheck* box : sia.ChkFlokkur.elements())
            if (box->Tag() == u"B") QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QTest::mouseClick(sia.cmdAfram, Qt::LeftButton);
    });
    // the state filter run over the list reads the municipality range from its own window, loaded once
    peer().expect(686, "105;TALVORN;", 40).list({"0000;00;Reykjavík;", "8999;99;Tilraunasveit;"});
    QTest::mouseClick(w->lblFlokkar, Qt::LeftButton);
    EXPECT_EQ(w->sprLand->GetText(16, 0), "Fl*");
    EXPECT_EQ(w->lblFlokkar->Caption(), "Valdir flokkar : A");
    boxes.onDialog(QStringLiteral("frmSiaLod"), [](QDialog& d) {
        auto& lod = static_cast<search::frmSiaLod&>(d);
        QTest::mouseClick(lod.ChkIdnadur, Qt::LeftButton, {}, QPoint(6, lod.ChkIdnadur->height() / 2));   // on its box
        QTest::mouseClick(lod.cmdAfram, Qt::LeftButton);
    });
    QTest::mouseClick(w->lblLodir, Qt::LeftButton);
    EXPECT_NE(w->lblLodir->Caption(), "Valdar landeignir : Allar");
    EXPECT_TRUE(boxes.dialogsShown().contains(QStringLiteral("frmSia")));
    EXPECT_TRUE(boxes.dialogsShown().contains(QStringLiteral("frmSiaLod")));

    // the delivered list listed again under the filters tells them
    expectDelivered("|1|0");
    QTest::mouseClick(f->butVinnug(1), Qt::LeftButton);
    EXPECT_EQ(w->sprLand->GetText(16, 0), "Fl*");

    peer().expect(193, "105;105;", 40).list({listRecord("100001")});
    expectRight("BREYTA_STOFNHLUTA", "100001", false);
    expectRight("TEIKN", "0", true);
    QTest::mouseClick(f->butVinnug(0), Qt::LeftButton);
    EXPECT_EQ(w->sprLand->GetText(16, 0), "Fl.");
    EXPECT_EQ(w->lblFlokkar->Caption(), "Valdir flokkar : Allir");
    EXPECT_EQ(w->lblLodir->Caption(), "Valdar landeignir : Allar");
}

// Enter in a blank field moves the focus on by the fields' tab order, and searches for nothing.
TEST_F(FrmLeitTest, EnterWithBlankFieldsMovesTheFocus) {
    mat->show();
    mat->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(mat));
    search::frmLeit* f = leit();
    f->Show();
    const auto hasFocus = [](QWidget* field) {
        QWidget* w = QApplication::focusWidget();
        return w && (w == field || field->isAncestorOf(w));
    };
    QTest::mouseClick(f->txtPLandnr->editor(), Qt::LeftButton);
    ASSERT_TRUE(hasFocus(f->txtPLandnr));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(f->txtHeiti)) << "from the number to the street";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(f->txtPStadgr)) << "from the street to the place identifier";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(hasFocus(f->txtPLandnr)) << "from the place identifier to the number";
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(f->isLoaded());
}

TEST_F(FrmLeitTest, QuitHidesTheWindowAndShowsTheQuitDialog) {
    int asked = 0;
    search::searchHooks().qvrHaetta = [&] { ++asked; };
    search::frmLeit* f = leit();
    QTest::mouseClick(f->butHaetta, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(f->isLoaded());
}

// A street searched, then a name typed again into the name list's own box: its "&Sækja meira" sends
// the typed name to 659 as one field.
TEST_F(FrmLeitTest, TheNameListsMoreKeepsATypedSeparatorInItsField) {
    shell::connectParts();   // the search's name list, as the program joins it
    typeIntoSearch(leit()->txtHeiti, QStringLiteral("Laugavegur"));
    peer().expect(109, "0", 0).replyOk();
    peer().expect(659, "0000*;Laugavegur;Laugavegur;1;", 40).list({"x;17;2001234;Laugavegur 1;Reykjavík;102030;"});
    QTest::mouseClick(leit()->butLeita, Qt::LeftButton);
    search::frmVHeiti* f = search::frmVHeiti::instance();
    ASSERT_TRUE(f->isVisible());
    ASSERT_EQ(f->sprHeiti->GetText(1, 1), "Laugavegur 1");
    typing::retype(f->txtHeiti->editor(), QStringLiteral("Lauga;vegur"));
    ASSERT_EQ(f->txtHeiti->Text(), QStringLiteral("Lauga;vegur"));
    peer().expect(659, "0000*;Lauga vegur;Laugavegur  2;1;", 40).list({});
    QTest::mouseClick(f->Command2, Qt::LeftButton);
    ASSERT_FALSE(peer().transcript().empty());
    EXPECT_EQ(peer().transcript().back().nr, 659);
    EXPECT_EQ(QString::fromStdString(peer().transcript().back().text).count(u';'), 4);
}

// A bad field of the second parcel shows its run-time error box while the third is still on the link; the
// idle timer ticks while the box stands, at the shortest heartbeat period. Its heartbeat waits until the
// list is read: every good row is listed and no connector box ("Tókst ekki að lesa lengd") comes.
TEST_F(FrmLeitTest, AnErrorBoxInsideTheSearchListLetsNoHeartbeatIntoIt) {
    shell::shellState().gPulsBil = 1;
    bool ticked = false;
    boxes.whileShown([&](const MessageSinkRecorder::Box& box) {
        if (!box.text.contains(QStringLiteral("Villa: 13 ")) || ticked) return;
        ticked = true;
        tickOnce(*mat->adgerdarleysi);
        peer().sync();
        EXPECT_EQ(peer().transcript().back().nr, 645) << "no request while the list is on the link";
    });
    search::frmLeit* f = leit();
    typeIntoSearch(f->txtPStadgr, QStringLiteral("1234-56"));
    peer().expect(109, "0", 0).replyOk();
    expectPeriods();
    peer().expect(645, "123456*;123456*;", 40)
        .list({"1000;1;2001234;Aðalland;Reykjavík;a;b;c;d;5;", "1000;2;2001235;Bakkaland;Reykjavík;a;b;c;d;x;",
               "1000;3;2001236;Dalland;Reykjavík;a;b;c;d;7;"});
    expectRight("NYLODTAKKI", "0", false);
    peer().expect(1, "1;", 0).replyOk().record("OK");
    QTest::mouseClick(f->butLeita, Qt::LeftButton);
    QCoreApplication::processEvents();   // the tick that waited
    peer().sync();
    EXPECT_TRUE(ticked) << boxes.texts().join(u'|').toStdString();
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->sprLand->GetText(1, 1).left(6), QStringLiteral("1000-1"));
    EXPECT_EQ(w->sprLand->GetText(1, 2).left(6), QStringLiteral("1000-2"));
    EXPECT_EQ(w->sprLand->GetText(1, 3).left(6), QStringLiteral("1000-3"));
    EXPECT_EQ(w->sprLand->GetText(14, 3), QStringLiteral("7"));
    const auto t = peer().transcript();
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back().nr, 1) << "the heartbeat went out after the list was read";
    w->Unload();
}

TEST_F(FrmLeitTest, ASearchTypedWithEnterLeavesTheListActiveForItsKeys) {
    mat->show();
    mat->activateWindow();
    (void)QTest::qWaitForWindowActive(mat, 1000);
    search::frmLeit* f = leit();
    f->Show();
    f->txtPStadgr->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1234-56"));
    peer().expect(109, "0", 0).replyOk();
    expectPeriods();
    peer().expect(645, "123456*;123456*;", 40)
        .list({"x;1;2001234;Aðalland;Reykjavík;123456;", "x;1;2001235;Bakkaland;Reykjavík;123457;"});
    expectRight("NYLODTAKKI", "0", false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    search::frmVLand* w = search::frmVLand::ifLoaded();
    ASSERT_NE(w, nullptr);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(w->isAncestorOf(focused));
    EXPECT_TRUE(w->sprLand->isAncestorOf(focused) || focused == w->sprLand);   // the list, first in the window
    // the list's keys now reach it: the arrow moves to the second parcel
    const int before = w->sprLand->ActiveRow();
    QTest::keyClick(focused, Qt::Key_Down);
    EXPECT_EQ(w->sprLand->ActiveRow(), before + 1);
    w->Unload();   // as the user closes it: the grid leaves its cell while its window still stands
}
