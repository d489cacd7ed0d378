// The attachment window, the document list and the building documents register, driven by their
// controls against the scripted peer.
#include "webfixture.h"

#include "fpedit.h"
#include "frmByggSkjol.h"
#include "frmVidhengi.h"
#include "frmskjalalisti.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "propertyhooks.h"
#include "settingsfiles.h"
#include "standinmainwindow.h"
#include "statusline.h"
#include "twips.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbtab.h"
#include "velja.h"
#include "webhooks.h"

#include <QTest>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QApplication>

namespace {

struct WindowsTest : WebTest {
    void SetUp() override {
        WebTest::SetUp();
        // HOME is turned to a temporary folder before a window opens, so whatever finds its place
        // through the environment writes there and not in the home of whoever runs the tests.
        home = std::make_unique<ScopedEnv>("HOME", homeDir.path().toUtf8());
        ASSERT_TRUE(QDir(homeDir.path()).mkpath(QStringLiteral("Downloads")));
        core::pickers() = {};
        web::installHooks();
    }
    void TearDown() override {
        // Held as QPointers in a list of their own: deleting a form can change Forms() while it is
        // walked, and a form that goes with another leaves a null here, which delete ignores.
        QList<QPointer<adapters::VbForm>> forms;
        for (adapters::VbForm* f : adapters::Forms()) forms.append(f);
        for (const QPointer<adapters::VbForm>& f : forms) delete f.data();
        // The hooks go after the forms, so a form that is being deleted still finds those
        // installHooks set, and before the base takes its own parts down.
        core::pickerHooks() = {};
        core::propertyHooks() = {};
        WebTest::TearDown();
    }
    // Chooses the picker's row when it shows.
    void choose(int row) {
        // Registers a handler and returns, so it has to be called before the click that opens the
        // picker. The row is captured by value because the handler runs later, and it counts from
        // 1.
        boxes.onDialog(QStringLiteral("frmVelja"), [row](QDialog&) {
            core::frmVelja* v = core::frmVelja::ifLoaded();
            pointer::clickRow(*v->lstListi, v->lstListi->listItems().Item(row));
            QTest::mouseClick(v->cmdVelja, Qt::LeftButton);
        });
    }
    // The registered documents' list of parcel 123456 with its one document chosen, and the document's
    // reply scripted as one the window cannot decode.
    QPointer<web::frmskjalalisti> listWithAnUndecodableDocument() {
        // With this flag set, a document without an electronic id is fetched by request 895; the
        // archive test leaves it unset and gets a web address instead.
        core::session().gByggingarfulltrui = true;
        peer().expect(891, "123456;L", 40).list({"A;2001234;abc-12/3;Þinglýst;x;1;91;;"});
        web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), nullptr);
        QPointer<web::frmskjalalisti> f = web::frmskjalalisti::ifLoaded();
        if (!f) return f;
        pointer::clickRow(*f->lstListi, f->lstListi->listItems().Item(1));
        // The number "abc-12/3" is split at its hyphen into "abc" and "12/3". The first record is
        // not base64 and "&&&" ends the reply, so the fetch runs to its end and fails at the
        // decoding.
        peer().expect(895, "abc;12/3;", 40).replyOk().records({"!!!!", "&&&"});
        return f;
    }
    // Declared before the override that points to it: members are destroyed in reverse order, so
    // the override goes first and the folder after it.
    QTemporaryDir homeDir;
    std::unique_ptr<ScopedEnv> home;
    StandInMainWindow mainWindow;
};

// ---- frmVidhengi

TEST_F(WindowsTest, TheStructurePickerListsTheParcelsStructures) {
    core::session().gGrunnur = 1;
    web::frmVidhengi* f = web::frmVidhengi::instance();
    f->txtLandnr->setText(QStringLiteral("123456"));
    // The two rows take the two ways to a name. In row 01 fields 7 and 8 differ (A, B) and the
    // text is fields 9 and 10, trimmed: "Hús Nafn". In row 02 they are equal (A, A) and it is
    // field 5: "Bílskúr".
    peer().expect(660, "1;123456;", 40).list({"01;x;x;x;Einbýli ;x;A;B; Hús ;Nafn;", "02;x;x;x; Bílskúr;x;A;A;C;D;"});
    QStringList rows;
    // The rows are copied out while the picker shows and compared after the click. Capturing by
    // reference holds because the picker runs inside click(), while this test's locals still live.
    boxes.onDialog(QStringLiteral("frmVelja"), [&](QDialog&) {
        core::frmVelja* v = core::frmVelja::ifLoaded();
        EXPECT_EQ(v->Caption(), "Veldu mhl");
        for (int i = 1; i <= v->lstListi->listItems().Count(); ++i)
            rows << v->lstListi->listItems().Item(i)->Text() + u'|' + v->lstListi->listItems().Item(i)->SubItems(1);
        pointer::clickRow(*v->lstListi, v->lstListi->listItems().Item(2));
        QTest::mouseClick(v->cmdVelja, Qt::LeftButton);
    });
    f->cmdFinnaMhl->click();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("01|Hús Nafn"), QStringLiteral("02|Bílskúr")}));
    EXPECT_EQ(f->txtmhlnr->Text(), "02");
    // The picker's target field is a global; it must be let go after the choice, or it would go on
    // pointing at a control of a window that may be gone.
    EXPECT_TRUE(core::pickers().gMarkreitur.isNothing());
}

// With gGrunnur 1 the units come from request 249, which takes parcel and structure and answers in
// tab-separated fields, unit number first and "0101" ninth. With 0 they come from 328, which takes
// the parcel alone and answers with ";" between fields, the same two values first and second.
TEST_F(WindowsTest, TheUnitPickerAsksTheDatabaseInUse) {
    web::frmVidhengi* f = web::frmVidhengi::instance();
    f->txtLandnr->setText(QStringLiteral("123456"));
    // No structure is given yet, so the command stops at its message; no request is scripted for
    // this click.
    f->cmdFinnaMatsein->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Veldu fyrst mhl")});

    f->txtmhlnr->setText(QStringLiteral("01"));
    core::session().gGrunnur = 1;
    peer().expect(249, "123456;01;", 40).list({"2001234\tx\tx\tx\tx\tx\tÍbúð\tx\t0101\t"});
    choose(1);
    f->cmdFinnaMatsein->click();
    EXPECT_EQ(f->txtfnum->Text(), "2001234");
    EXPECT_EQ(f->txteining->Text(), "0101");

    core::session().gGrunnur = 0;
    peer().expect(328, "123456;", 40).list({"2009999;0201;x;x;Geymsla;"});
    choose(1);
    f->cmdFinnaMatsein->click();
    EXPECT_EQ(f->txtfnum->Text(), "2009999");
    EXPECT_EQ(f->txteining->Text(), "0201");

    // A refused request is told by a beep, and the test asks for at least one, so more do not
    // break it.
    peer().expect(328, "123456;", 40).replyCode(4711);
    f->cmdFinnaMatsein->click();
    EXPECT_GE(boxes.beeps(), 1);
}

// The structure field can be typed into: a ";" there stays inside 249's second field.
TEST_F(WindowsTest, TheUnitPickerKeepsATypedSeparatorInItsField) {
    web::frmVidhengi* f = web::frmVidhengi::instance();
    f->txtLandnr->setText(QStringLiteral("123456"));
    f->txtmhlnr->setText(QString());
    // Typed into the inner editor key by key, as a user would, since setText could pass by
    // whatever the field does with typed input.
    QTest::keyClicks(f->txtmhlnr->editor(), QStringLiteral("01;9"));
    core::session().gGrunnur = 1;
    // The typed "01;9" goes out as "01 9". Were the ";" kept, the request would have three fields
    // and the 9 would be read as one of its own.
    peer().expect(249, "123456;01 9;", 40).list({"2001234\tx\tx\tx\tx\tx\tÍbúð\tx\t0101\t"});
    choose(1);
    f->cmdFinnaMatsein->click();
    ASSERT_FALSE(peer().transcript().empty());
    EXPECT_EQ(QString::fromStdString(peer().transcript().back().text).count(u';'), 2);
}

// The program's path comes from the "Vidhengi" setting. Its arguments are the parcel, three
// numbers that are 0 when not filled in, and the user's number, 105 from the fixture.
TEST_F(WindowsTest, AttachingRunsTheProgramWithFiveArguments) {
    writeSettings(QStringLiteral("[Vefur]\r\nThinglysing=api.test\r\n[Almennt]\r\nVidhengi=/opt/vidhengi/vidhengi\r\n"));
    web::frmVidhengi* f = web::frmVidhengi::instance();
    f->txtLandnr->setText(QStringLiteral("123456"));
    struct Case {
        adapters::ProcessResult result;
        const char* text;
        int style;
    };
    // Exit code 0 is told as attached and 1 as cancelled, both with style 0. Another code is told
    // as an error with the code in the text, and a program that did not start counts as -1.
    const Case cases[] = {{{true, 0}, "Skjali bætti við", 0},
                          {{true, 1}, "Hætt við", 0},
                          {{true, 2}, "Villa við að tengja skjal (2)", 16},
                          {{false, -1}, "Villa við að tengja skjal (-1)", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that the counts of one process and one box below belong to
        // this click.
        boxes.clear();
        boxes.processResult(c.result);
        f->cmdSkjal->click();
        ASSERT_EQ(boxes.processes().size(), 1);
        EXPECT_EQ(boxes.processes()[0], (QStringList{QStringLiteral("/opt/vidhengi/vidhengi"), QStringLiteral("123456"),
                                                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                                     QStringLiteral("105")}));
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_EQ(boxes.boxes()[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxes.boxes()[0].style, c.style);
    }
    // The test never fills in the structure, yet the field holds "0" afterwards: the command
    // writes the default back into the window as well as passing it on.
    EXPECT_EQ(f->txtmhlnr->Text(), "0");

    // Without the setting nothing is started, and the user gets the same message as for a program
    // that failed to start.
    writeSettings(QStringLiteral("[Vefur]\r\n"));
    boxes.clear();
    f->cmdSkjal->click();
    EXPECT_TRUE(boxes.processes().isEmpty());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Villa við að tengja skjal (-1)")});
}

// ---- frmskjalalisti

const std::vector<std::string> kDocuments = {
    "A;2001234;411-A-000012/2020;Þinglýst;x;0;91;;",
    "B;2001234;411-A-000012/2020;Annað;x;1;92;;",
    "C;2001235;12/3;Þinglýst;x;1;93;;",
    "D;2001235;123/2024;Rafrænt;x;0;94;e7;",
};

// Rows A and B carry the same document number, so four rows of the reply become three in the list.
// The first one wins: row 1 shows "Þinglýst" and "nei" from A, not "Annað" and the 1 from B.
TEST_F(WindowsTest, TheListHoldsEachDocumentOnce) {
    peer().expect(891, "123456;L", 40).list(kDocuments);
    web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), nullptr);
    web::frmskjalalisti* f = web::frmskjalalisti::ifLoaded();
    ASSERT_TRUE(f);
    adapters::ListItems& rows = f->lstListi->listItems();
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.Item(1)->SubItems(1), "Þinglýst");
    EXPECT_EQ(rows.Item(1)->SubItems(4), "nei");
    // Document D has 0 in its sixth field like A, but also an electronic id, "e7", and so can be
    // viewed. The id is kept in the row's Tag.
    EXPECT_EQ(rows.Item(3)->SubItems(4), "já");
    EXPECT_EQ(rows.Item(3)->Tag(), "e7");
    // The column is narrowed to nothing rather than removed, so the subitem numbers are the same
    // in both kinds of list.
    EXPECT_EQ(f->lstListi->columnHeaders().Item(4)->Width(), 0);

    pointer::clickRow(*f->lstListi, rows.Item(1));
    EXPECT_EQ(f->lstListi->SelectedItem(), rows.Item(1));
    // A row marked "nei" can be selected but offers no view button, and a double click on it must
    // open nothing either.
    EXPECT_FALSE(adapters::Visible(f->cmdskoda));
    pointer::doubleClickRow(*f->lstListi, rows.Item(1));
    EXPECT_TRUE(boxes.openedUrls().isEmpty());
    pointer::clickRow(*f->lstListi, rows.Item(2));
    EXPECT_TRUE(adapters::Visible(f->cmdskoda));

    // A property's list shows its column again and holds only its own documents.
    peer().expect(891, "2001235;F", 40).list({kDocuments[2]});
    web::frmskjalalisti::saekjaskjol(QStringLiteral("2001235"), QStringLiteral("F"), nullptr);
    // The reference taken from the first list is read again here, so the second call must refill
    // the same window and not make another.
    EXPECT_EQ(rows.Count(), 1);
    EXPECT_EQ(f->lstListi->columnHeaders().Item(4)->Width(), 1500);
}

TEST_F(WindowsTest, TheListFillsTheWindowWithTheButtonsWholeBelowIt) {
    peer().expect(891, "123456;L", 40).list(kDocuments);
    web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), nullptr);
    web::frmskjalalisti* f = web::frmskjalalisti::ifLoaded();
    ASSERT_TRUE(f);
    // The view button stays hidden until a row that can be viewed is chosen, so it is shown by
    // hand to have its place measured too.
    adapters::setVisible(f->cmdskoda, true);
    for (const QSize twips : {QSize(7600, 5000), QSize(9000, 3000), QSize(5000, 7000)}) {
        f->resize(adapters::twipsToPixels(twips.width(), f), adapters::twipsToPixels(twips.height(), f));
        const QRect list = f->lstListi->geometry();
        // Margins are given in twips, 15 to a pixel at 96 dots per inch: there 300 twips are 20
        // pixels and 600 are 40. The one pixel of tolerance takes up the rounding.
        EXPECT_NEAR(f->width() - list.width(), adapters::twipsToPixels(300, f), 1);
        EXPECT_NEAR(f->height() - list.height(), adapters::twipsToPixels(600, f), 1);
        for (QWidget* b : {static_cast<QWidget*>(f->cmdskoda), static_cast<QWidget*>(f->cmdTilBaka)}) {
            EXPECT_TRUE(f->rect().contains(b->geometry())) << b->objectName().toStdString();
            // QRect::bottom() is the last pixel row inside the list, so a button that starts
            // strictly below it does not overlap the list.
            EXPECT_GT(b->geometry().top(), list.bottom());
            EXPECT_GE(b->height(), b->sizeHint().height());
        }
    }
}

// A refusal still leaves a visible, empty-handed window behind the message; the last box is the
// one read, as others may come before it.
TEST_F(WindowsTest, ARefusedListIsToldAndTheWindowShown) {
    peer().expect(891, "123456;L", 40).replyCode(4711);
    web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), nullptr);
    ASSERT_FALSE(boxes.boxes().isEmpty());
    EXPECT_EQ(boxes.boxes().last().text, "Gat ekki sótt gögn!");
    EXPECT_EQ(boxes.boxes().last().title, "Villa");
    ASSERT_TRUE(web::frmskjalalisti::ifLoaded());
    EXPECT_TRUE(web::frmskjalalisti::ifLoaded()->isVisible());
}

// The address is the "Skjalasafn" setting held by the peer with the search for the document number
// put after it. An address with a scheme is used as it is, one that starts with "//" gets
// "https:", and without a setting a default address is used.
TEST_F(WindowsTest, ArchivedDocumentsOpenTheArchiveSearch) {
    struct Case {
        const char* name;
        const char* setting;
        const char* address;
    };
    const Case cases[] = {
        {"capital scheme", "HTTP://h/x?", "HTTP://h/x?searchItem=3&searchValue=12%2f3"},
        {"no scheme", "//h/x?", "https://h/x?searchItem=3&searchValue=12%2f3"},
        {"none", "", "https://skjalasafn.vistrel.is/Skjalavefur/leita.aspx?searchItem=3&searchValue=12%2f3"},
    };
    peer().expect(891, "123456;L", 40).list(kDocuments);
    web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), nullptr);
    web::frmskjalalisti* f = web::frmskjalalisti::ifLoaded();
    // Row 2 is document C, number "12/3", because B was folded into A. It has no electronic id,
    // and gByggingarfulltrui is not set, which leaves the archive.
    pointer::clickRow(*f->lstListi, f->lstListi->listItems().Item(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto& step = peer().expect(458, "Skjalasafn;", 1);
        // An empty setting in the table stands for a peer that has none and refuses with 100. The
        // request is scripted anew in each round because the window asks for the setting at each
        // double click.
        if (*c.setting)
            step.replyOk().record(c.setting);
        else
            step.replyCode(100);
        pointer::doubleClickRow(*f->lstListi, f->lstListi->listItems().Item(2));
        ASSERT_EQ(boxes.openedUrls().size(), 1);
        // Compared as QUrl, which lower-cases the scheme, so "HTTP" and "http" are equal here;
        // what matters is that no second scheme was put in front.
        EXPECT_EQ(boxes.openedUrls()[0], QUrl(QString::fromUtf8(c.address), QUrl::TolerantMode));
    }
    // The default's host is a setting of its own.
    boxes.clear();
    writeSettings(QStringLiteral("[Vefur]\r\nThinglysing=api.test\r\nSkjalasafn=skjol.test\r\n"));
    peer().expect(458, "Skjalasafn;", 1).replyCode(100);
    pointer::doubleClickRow(*f->lstListi, f->lstListi->listItems().Item(2));
    ASSERT_EQ(boxes.openedUrls().size(), 1);
    EXPECT_EQ(boxes.openedUrls()[0],
              QUrl(QStringLiteral("https://skjol.test/Skjalavefur/leita.aspx?searchItem=3&searchValue=12%2f3"),
                   QUrl::TolerantMode));
}

// The electronic id decides before the official's flag: gByggingarfulltrui is set, yet document D
// goes to the web service and not to request 895.
TEST_F(WindowsTest, ElectronicDocumentsGoByTheWebService) {
    core::session().gByggingarfulltrui = true;
    peer().expect(891, "123456;L", 40).list(kDocuments);
    web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), nullptr);
    web::frmskjalalisti* f = web::frmskjalalisti::ifLoaded();
    pointer::clickRow(*f->lstListi, f->lstListi->listItems().Item(3));
    // SetUp empties the token cache, so the fetch has to ask for the credential and post for a
    // token first. That makes two web requests, the token and the document.
    expectToken({});
    // The slash in "123/2024" goes as %2F, so the number stays one part of the path. The empty
    // array in the answer means no document, and no file is opened.
    inet.expect(QStringLiteral("GET"),
                kRegistration + QStringLiteral("/v1/district-commissioner/document/registration/123%2F2024"))
        .withBody("[]");
    f->cmdskoda->click();
    EXPECT_EQ(inet.requests().size(), 2);
    EXPECT_TRUE(boxes.openedFiles().isEmpty());
}

TEST_F(WindowsTest, OfficialsGetTheDocumentFromTheRegister) {
    core::session().gByggingarfulltrui = true;
    peer().expect(891, "123456;L", 40).list({"A;2001234;abc-12/3;Þinglýst;x;1;91;;", "A;2001234;ab;x;x;1;91;;"});
    web::frmskjalalisti::saekjaskjol(QStringLiteral("123456"), QStringLiteral("L"), nullptr);
    web::frmskjalalisti* f = web::frmskjalalisti::ifLoaded();
    const QString downloads = core::FaSkjalamoppu();
    // A file left over from an earlier fetch; the last expectation of the test wants it gone along
    // with the new one.
    QFile stale(downloads + QStringLiteral("/Bygg_skjal7.pdf"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(100, 'z');
    const QString b64 = QString::fromLatin1(pdf.toBase64());
    // The 109 bytes make 148 base64 characters, sent as records of 76 and 72. They have to be
    // joined in order, and the "&&&" record ends them without being decoded.
    peer().expect(895, "abc;12/3;", 40).replyOk().records({b64.left(76).toStdString(), b64.mid(76).toStdString(), "&&&"});
    pointer::clickRow(*f->lstListi, f->lstListi->listItems().Item(1));
    f->cmdskoda->click();
    ASSERT_EQ(boxes.openedFiles().size(), 1);
    const QString opened = boxes.openedFiles()[0];
    EXPECT_TRUE(QFileInfo(opened).fileName().startsWith(QStringLiteral("Bygg_skjal")));
    QFile out(opened);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), pdf);

    // A number too short for the request is told with the step it failed at.
    f->lstListi->setSelectedItem(f->lstListi->listItems().Item(2));
    boxes.clear();
    f->OpnaSkjalUrGrunni();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.endsWith(QStringLiteral(" kom við að Er að sækja skjal")));

    // Unloading clears the fetched documents from the folder, so they last no longer than the
    // window.
    f->Unload();
    EXPECT_TRUE(QDir(downloads).entryList({QStringLiteral("Bygg_skjal*.pdf")}).isEmpty());
}

// "Til baka" clicked while the document is read waits in the queue; the window's command runs on to its
// decode failure and tells it in the window that still stands, and the window closes after it.
TEST_F(WindowsTest, BackClickedWhileADocumentIsReadClosesTheWindowAfterTheFetch) {
    QPointer<web::frmskjalalisti> f = listWithAnUndecodableDocument();
    ASSERT_TRUE(f);
    // Queued before the fetch starts, so the click is waiting when the command first lets window
    // events run.
    pointer::clickLater(f->cmdTilBaka);
    boxes.clear();
    f->cmdskoda->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith(QStringLiteral("Get ekki opnað ")));
    // The QPointer turns null if the window is deleted, so this shows that the command did not
    // have its own window destroyed beneath it.
    ASSERT_TRUE(f) << "the window outlives its command";
    EXPECT_FALSE(f->isLoaded()) << "the click on \"Til baka\" is carried out once the command is done";
}

// The list asked for again (the overview's "Þinglýst skjöl") while its own fetch of a document waits: it
// is neither filled anew under the fetch nor held in a modal wait over it, but comes forward as it stands,
// saying it still fetches; "Til baka" closes it once the fetch is done.
TEST_F(WindowsTest, TheListAskedForAgainWhileItFetchesComesForwardAndStillCloses) {
    QPointer<web::frmskjalalisti> f = listWithAnUndecodableDocument();
    ASSERT_TRUE(f);
    // This handler should not run. If the window does open modally, it records the failure and
    // hides the dialog, so the test ends instead of hanging.
    boxes.onDialog(QStringLiteral("frmskjalalisti"), [](QDialog& d) {
        ADD_FAILURE() << "held in a modal wait under its own fetch";
        d.hide();
    });
    bool askedAgain = false;
    // read at the window events the fetch lets run before it shows the document
    QTimer::singleShot(0, f, [&] {
        // No request 891 is scripted for this property, so a list asked for anew would show up in
        // link.problems().
        web::frmskjalalisti::saekjaskjol(QStringLiteral("2001235"), QStringLiteral("F"), nullptr);
        askedAgain = true;
        EXPECT_EQ(core::statusLine().panelText(core::StatusPanel::panBod), "Sæki enn gögn");
        pointer::clickLater(f->cmdTilBaka);
    });
    boxes.clear();
    f->cmdskoda->click();
    // Without this the test could pass with the timer never having fired during the fetch.
    EXPECT_TRUE(askedAgain);
    EXPECT_EQ(link.problems(), "") << "nothing asked anew";
    EXPECT_EQ(f->lstListi->listItems().Item(1)->Text(), "abc-12/3") << "the list as it stood";
    // The closing click was queued from within the fetch, so the event loop gets a turn before the
    // window's state is looked at.
    QApplication::processEvents();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->isLoaded()) << "closed once the fetch was done";
}

// Not a general URL encoder: the slash becomes a lower-case %2f and Icelandic letters their UTF-8
// bytes in upper-case hex, while the blank and + & ? % # pass unchanged.
TEST(VarpaRequest, EncodesTheSlashAndIcelandicLetters) {
    EXPECT_EQ(web::VarpaRequest(QStringLiteral("411-A-2006/12 þ")), "411-A-2006%2f12 %C3%BE");
    EXPECT_EQ(web::VarpaRequest(QStringLiteral("éÉÁ+&?%#")), "%C3%A9%C3%89%C3%81+&?%#");
}

// ---- frmByggSkjol

struct ByggSkjolTest : WindowsTest {
    // Scripts the document types and the parcel's two documents, then opens the window with or
    // without the right to register. The second document has the type XYZ, which is not among the
    // types, for the test that chooses it.
    void open(bool rett) {
        peer().expect(315, "TEGBYGGSKJOL;", 40).list({"TEI;Teikning;", "SAM;Samþykkt;"});
        peer().expect(348, "123456;", 0).list({"5;x;TEI;01/02/2024;105;Aðalteikning;", "6;x;XYZ;02/02/2024;7;Annað;"});
        boxes.onDialog(QStringLiteral("frmByggSkjol"), [this](QDialog&) { form = web::frmByggSkjol::ifLoaded(); });
        web::frmByggSkjol::opna(QStringLiteral("123456"), QStringLiteral("123456"), QStringLiteral("L123456"), rett);
        form = web::frmByggSkjol::instance();
    }
    web::frmByggSkjol* form = nullptr;
};

TEST_F(ByggSkjolTest, WithoutTheRightTheWindowOnlyLists) {
    open(false);
    EXPECT_EQ(form->Caption(), "Skjöl á landeign, L123456");
    EXPECT_EQ(form->LstListi->listItems().Count(), 2);
    // The key is "K" followed by the document's serial number, the same 5 that fills txtSerial and
    // is sent when the row is deleted.
    EXPECT_EQ(form->LstListi->listItems().Item(1)->Key(), "K5");
    EXPECT_FALSE(form->tabSkraning->TabEnabled(1));
    for (QWidget* b : {static_cast<QWidget*>(form->cmdEyda), static_cast<QWidget*>(form->cmdHreinsa),
                       static_cast<QWidget*>(form->cmdStadfesta), static_cast<QWidget*>(form->cmdTabbi)})
        EXPECT_FALSE(adapters::Visible(b)) << b->objectName().toStdString();
    EXPECT_EQ(form->txtLandnr->Tag(), "123456");
}

TEST_F(ByggSkjolTest, StoringSendsTheEntryAndReloads) {
    open(true);
    EXPECT_FALSE(form->cmdEyda->isEnabled());
    EXPECT_EQ(form->lstTegund->Text(), "TEI: Teikning");
    form->cmdTabbi->click();
    EXPECT_EQ(form->tabSkraning->Tab(), 1);
    EXPECT_EQ(form->cmdTabbi->Caption(), "L&isti");

    // Blanks alone count as no explanation, so the entry is turned down with a message before a
    // request is sent.
    form->txtSkyring->setText(QStringLiteral("   "));
    form->cmdStadfesta->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("það verður að skrá skýringu og velja tegund")});

    form->DatDag->setText(QStringLiteral("14/12/2026"));
    form->txtSkyring->setText(QStringLiteral("Ný; teikning"));
    // Serial 0 marks a new entry. The ";" in the explanation becomes a blank so that it cannot end
    // the field, which is why "Ný; teikning" arrives with two blanks.
    peer().expect(347, "0;123456;TEI;14/12/2026;105;Ný  teikning;", 0).replyOk();
    peer().expect(348, "123456;", 0).list({"5;x;TEI;01/02/2024;105;Aðalteikning;"});
    form->cmdStadfesta->click();
    EXPECT_EQ(form->tabSkraning->Tab(), 0);
    EXPECT_TRUE(line().history().contains(QStringLiteral("Færsla uppfærð")));
    // The reloaded list has no row chosen, so nothing stored stays picked for the next edit or
    // deletion.
    EXPECT_EQ(form->LstListi->SelectedItem(), nullptr);
}

TEST_F(ByggSkjolTest, AChosenRowFillsTheFieldsAndCanBeDeleted) {
    open(true);
    pointer::clickRow(*form->LstListi, form->LstListi->listItems().Item(2));
    // Type XYZ is not in the type list, so no type is chosen rather than one left over from
    // before.
    EXPECT_EQ(form->lstTegund->ListIndex(), -1);
    pointer::clickRow(*form->LstListi, form->LstListi->listItems().Item(1));
    EXPECT_EQ(form->txtSerial->Text(), "5");
    EXPECT_EQ(form->txtSkyring->Text(), "Aðalteikning");
    EXPECT_EQ(form->lstTegund->Text(), "TEI: Teikning");
    EXPECT_TRUE(form->cmdEyda->isEnabled());

    // With answer 7 the command ends at the question and sends nothing; with 6 it sends 349 and
    // then loads the list again.
    boxes.answer(7);
    form->cmdEyda->click();
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].text, "Ertu viss um að þú viljir eyða þessari færslu?");

    boxes.answer(6);
    peer().expect(349, "5;123456", 0).replyOk();
    peer().expect(348, "123456;", 0).list({"6;x;XYZ;02/02/2024;7;Annað;"});
    form->cmdEyda->click();
    EXPECT_TRUE(line().history().contains(QStringLiteral("Færslu eytt")));
    EXPECT_EQ(form->LstListi->listItems().Count(), 1);
    // Back to 0, the serial of a new entry, so that storing next does not write to the deleted
    // document.
    EXPECT_EQ(form->txtSerial->Text(), "0");
}

}  // namespace
