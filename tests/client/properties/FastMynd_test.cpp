/*
 * Drives the property-unit window FastMynd against a scripted peer: each test lists the requests
 * it expects with their answers, opens the window, presses its buttons, and checks the widgets,
 * the message boxes and the text sent. FastMyndTest opens an existing unit through
 * SaekjaMatseiningu, while NewUnitTest opens an unregistered one through the FastMynd hook.
 * Answers have to be lined up before the call or click that causes the request, since the results
 * are checked straight afterwards. The last test needs no window and checks only how the fetch
 * request is put together.
 */
#include "propertiesfixture.h"

#include "TNGISTEF.h"
#include "fpedit.h"
#include "textroutines.h"
#include "matseiningar.h"
#include "pointer.h"
#include "typing.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace {

using properties::FastMynd;

// The unit record of request 661: the fields the window reads, the rest empty.
std::string unitRecord(const std::string& tax = "B", const std::string& numer = "2001234") {
    // Indexes here count from zero, while the name TaxClassByField11 counts from one, so its field
    // 11 is f[10]. Fields left unset still get their separator, which keeps the later ones in
    // place. Decimals arrive with a point and are shown and sent back with a comma: 12.5 becomes
    // 12,5.
    std::vector<std::string> f(50);
    f[0] = numer;
    f[1] = "123456";
    f[2] = "01";
    f[3] = "02";
    f[4] = "003";
    f[5] = "77";
    f[6] = "55";
    f[7] = "Íbúð";
    f[10] = tax;
    f[11] = "1";
    f[12] = "S-12";
    f[13] = "12.5";
    f[14] = "33.25";
    f[15] = "01.02.2024";
    f[16] = "7";
    f[17] = "Aðalgata";
    f[18] = "1";
    f[19] = "010203";
    f[34] = "010101";
    f[42] = "0";
    f[43] = "0";
    f[44] = "40.5";
    f[49] = "L123456";
    std::string r;
    for (const auto& v : f) r += v + ";";
    return r;
}

class FastMyndTest : public PropertiesTest {
protected:
    // The base set-up runs first, so the session values put in here are the ones the tests see.
    // The land number stands in the session both plain and with its leading L.
    void SetUp() override {
        PropertiesTest::SetUp();
        core::Session& s = core::session();
        s.gLandnr = QStringLiteral("123456");
        s.gBirtLandnr = QStringLiteral("L123456");
        s.gRettStadfestaMannvirki = true;
    }
    // SaekjaMatseiningu's exchange for unit 2001234 with two linked units, the first the unit itself.
    // A view flag other than 0 shows it read-only, without asking about the tax class.
    // The unit's window as its fetch opens it; its linked units (176) the unit itself first, then the others.
    FastMynd* openUnit(const std::string& tax = "B", int skoda = 0,
                       const std::vector<std::string>& tengi = {"01;02;003;Íbúð;", "01;02;04;Geymsla;"}) {
        peer().expect(661, "F;123456;01;* ;* ;2001234;", 1).replyOk().record(unitRecord(tax));
        for (int i = 0; i < 2; ++i)   // the fee class's own change handler, then the record's name
            peer().expect(315, "MHLGERD;", 40).list({"1;Íbúðarhúsnæði;", "2;Atvinnuhúsnæði;"});
        peer().expect(171, "55;3;", 1).replyOk().record("Íbúð");
        peer().expect(176, "2001234;1;", 40).list(tengi);
        // Code 88 is the answer after which the tax class frame is enabled. A viewing fetch gets
        // no 269 line here because it does not ask.
        if (skoda == 0) peer().expect(269, "2001234;", 40).replyCode(88);
        properties::SaekjaMatseiningu(QStringLiteral("123456"), QStringLiteral("01"), QString(), QString(), skoda, true,
                                      QStringLiteral("2001234"), QStringLiteral("Plan"));
        return FastMynd::ifLoaded();
    }
};

// The window's own record is compared whole, which pins both the order of its fields and their
// formatting. Its sixth field is 010203 from f[19], not the 010101 of f[34], and the street
// caption joins f[17] and f[18]. In the grid the first row, the unit itself, has a different
// colour from the linked unit below it.
TEST_F(FastMyndTest, FetchesAndShowsAUnitForChange) {
    FastMynd* f = openUnit();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Caption(), "Breyta matseiningu");
    EXPECT_EQ(f->Tag(), "Plan");
    EXPECT_TRUE(f->SkattFl(1)->Value());
    EXPECT_EQ(f->LodPros->Text(), "12,5");
    EXPECT_EQ(f->HeTexti->Caption(), "Aðalgata 1");
    EXPECT_EQ(f->labGerd->Caption(), "Íbúðarhúsnæði");
    EXPECT_EQ(f->Landnr->Tag(), "123456");
    EXPECT_EQ(core::session().gMhlEining, "003");
    EXPECT_TRUE(adapters::Enabled(f->SkattFlRammi)) << "the server answered 88";
    EXPECT_EQ(f->EinSpread->GetText(1, 1), "01  02 003");
    EXPECT_EQ(foreColor(f->EinSpread, 1, 1), properties::kAdaleiningLitur);
    EXPECT_EQ(foreColor(f->EinSpread, 1, 2), properties::kTengieiningLitur);
    EXPECT_EQ(f->matseiningarfaersla().text(),
              "2001234;123456;01;02;00;010203;77;55;Íbúð;B;1;S-12;12,5;33,25;01.02.2024;7;0,0000;40,5;");
}

TEST_F(FastMyndTest, AViewFlagShowsTheUnitForViewingOnly) {
    FastMynd* f = openUnit("B", 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Skoða matseiningu");
    EXPECT_EQ(f->Tag(), "Plan");
    EXPECT_EQ(f->NotTexti->Text(), "Íbúð") << "filled as for a change";
    EXPECT_FALSE(adapters::Enabled(f->OkCMD));
    EXPECT_TRUE(adapters::Enabled(f->HaettaCMD));
    EXPECT_EQ(link.problems(), "");
}

// Options run from 0 for A to 2 for C; B, option 1, is covered by the fetch test above. An empty
// or unknown letter selects option 3, and skattflokkur then gives "0" rather than the letter
// received.
TEST_F(FastMyndTest, TaxClassByField11) {
    const struct {
        const char* tax;
        int option;
    } cases[] = {{"A", 0}, {"C", 2}, {"", 3}, {"x", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tax);
        FastMynd* f = openUnit(c.tax);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->SkattFl(c.option)->Value());
        EXPECT_EQ(f->skattflokkur(), QString::fromUtf8(c.tax).isEmpty() || QString::fromUtf8(c.tax) == "x"
                                         ? QString("0")
                                         : QString::fromUtf8(c.tax));
        // Each round closes its window, so the next letter is checked on a newly opened one and
        // not on leftovers.
        f->Unload();
    }
}

// Cancelling calls no reload hook. Confirming asks for the usage code again (171), then sends the
// whole record as 576 even though no field was touched. Once that is accepted the window closes
// and FaFlot is called once, with the land number, the 01 part and 583.
TEST_F(FastMyndTest, ClosingAfterASaveReloadsTheOpenerOnly) {
    QStringList reloads;
    structures::structureHooks().FaFlot = [&](const QString& l, const QString& m, int v) {
        reloads << l + "/" + m + "/" + QString::number(v);
    };
    FastMynd* f = openUnit();
    pointer::clickButton(f->HaettaCMD);
    EXPECT_TRUE(reloads.isEmpty()) << "nothing changed";

    f = openUnit();
    peer().expect(171, "55;3;", 1).replyOk().record("Íbúð");
    peer().expect(576, "2001234;123456;01;02;00;010203;77;55;Íbúð;B;1;S-12;12,5;33,25;01.02.2024;7;0,0000;40,5;", 0).replyOk();
    pointer::clickButton(f->OkCMD);
    EXPECT_EQ(status.message(), "Færslu breytt");
    EXPECT_EQ(FastMynd::ifLoaded(), nullptr);
    EXPECT_EQ(reloads, QStringList{"123456/01/583"});
}

// Three links are loaded so that one can be removed and another is left for the refused attempt.
// Row 1 is the unit itself and row 5 is empty; both are turned away with a message before any
// request. An accepted removal sends 575 with separated fields, then 574 with the same parts run
// together and a minus: 123456, 01, 03, 005 gives 1234560103005-. The row goes only after the peer
// has accepted the 575.
TEST_F(FastMyndTest, ALinkedUnitIsRemovedButNeverTheUnitItself) {
    FastMynd* f = openUnit("B", 0, {"01;02;003;Íbúð;", "01;03;005;Geymsla;", "01;02;04;Geymsla;"});
    adapters::SpreadGrid& g = *f->EinSpread;
    pointer::clickCell(g, 1, 1);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Það má ekki eyða aðaleiningu");
    pointer::clickCell(g, 1, 5);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Veldu tengi-einingu fyrst");

    ASSERT_EQ(g.GetText(1, 2), "01  03 005");
    pointer::clickCell(g, 1, 2);
    boxes.answer(6);
    peer().expect(575, "123456;01;03;005;2001234;", 0).replyOk();
    peer().expect(574, "1234560103005-", 0).replyOk();
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts().last(), "Viltu eyða tengi-einingu 01  03 005");
    EXPECT_EQ(status.message(), "Færslu eytt");
    ASSERT_EQ(g.GetText(1, 2), "01  02 04") << "the row went, the next came up";

    pointer::clickCell(g, 1, 2);
    boxes.answer(6);
    peer().expect(575, "123456;01;02;04;2001234;", 0).replyCode(12);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(g.GetText(1, 2), "01  02 04") << "a refused unlink sends no 574 and keeps the row";
}

// Real boxes are shown here so that their buttons can be read. A missing or hidden button is
// recorded as an empty string, hence the blank third caption. Row 2 is clicked before the second
// question because row 1 would bring the refusal message instead. Rejecting the box counts as a
// no, and no delete request is lined up.
TEST_F(FastMyndTest, TheDeleteQuestionsOfferYesAndNoOnly) {
    FastMynd* f = openUnit();
    boxes.showOwnBoxes(true);
    QList<QStringList> shown;
    boxes.onDialog(QStringLiteral("frmBodBox"), [&](QDialog& d) {
        QStringList captions;
        for (int i = 1; i <= 3; ++i) {
            auto* b = d.findChild<QPushButton*>(QStringLiteral("cmd%1").arg(i));
            captions << (b && b->isVisibleTo(&d) ? b->text() : QString());
        }
        shown << captions;
        d.reject();
    });
    QTest::mouseClick(f->DelFasteCMD, Qt::LeftButton);
    pointer::clickCell(*f->EinSpread, 1, 2);
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    const QStringList yesNo = {"&Já", "&Nei", ""};
    EXPECT_EQ(shown, (QList<QStringList>{yesNo, yesNo}));
    EXPECT_NE(FastMynd::ifLoaded(), nullptr) << "no answer deletes nothing";
}

// The unit is looked up first (177), then linked (571), and then reported by 574 with a plus, the
// counterpart of the minus sent on removal. The fetched links fill rows 1 and 2, so the new one
// lands in row 3.
TEST_F(FastMyndTest, RegisteringALinkedUnit) {
    FastMynd* f = openUnit();
    peer().expect(177, "123456010203", 1).replyOk().record("01;02;03;Geymsla;");
    peer().expect(571, "123456;01;02;03;R;0;T;0;2001234;", 0).replyOk();
    peer().expect(574, "123456010203+", 0).replyOk();
    properties::SkraTengieiningu(QStringLiteral("123456"), QStringLiteral("01"), QStringLiteral("02"),
                                 QStringLiteral("03"));
    EXPECT_EQ(row(f->EinSpread, 3, 2), "01  02 03|Geymsla");
}

TEST_F(FastMyndTest, RefilledForAnotherUnitKeepsNoneOfTheEarlierLinks) {
    FastMynd* f = openUnit();
    ASSERT_EQ(f->EinSpread->GetText(1, 2), "01  02 04");
    peer().expect(176, "2009999;1;", 40).list({"01;02;003;Íbúð;"});
    properties::FyllaTengieiningar(QStringLiteral("2009999"), f);
    EXPECT_EQ(f->EinSpread->GetText(1, 2), "");
}

class NewUnitTest : public FastMyndTest {
protected:
    // The default number of all zeros marks a unit that has none yet, and confirming then asks for
    // one. Passing a real number makes the same window save a change instead. Opening looks up
    // only the usage code, as there is no record to fetch.
    FastMynd* openNew(const QString& numer = QStringLiteral("0000000")) {
        structures::NyMatseining p;
        p.FnrTexti = numer;
        p.NotKodi = QStringLiteral("55");
        p.NotTexti = QStringLiteral("Íbúð");
        p.fpMMhl = QStringLiteral("01");
        p.txtPEpilog = QStringLiteral("010101");
        p.labHeinum = QStringLiteral("77");
        p.LandnrCaption = QStringLiteral("L123456");
        p.LandnrTag = QStringLiteral("123456");
        p.sveit = QStringLiteral("Reykjavík");
        p.HeTexti = QStringLiteral("Aðalgata 1");
        p.tag = QStringLiteral("Matshlutar");
        peer().expect(171, "55;3;", 1).replyOk().record("Íbúð");
        core::callHook(structures::structureHooks().FastMynd, "FastMynd", p);
        return FastMynd::ifLoaded();
    }
};

// The usage code is looked up again on confirming. An accepted reply with an empty text means the
// code does not exist, so neither 166 nor 570 follows and the window stays open.
TEST_F(NewUnitTest, AnUnknownUsageCodeSendsNothing) {
    FastMynd* f = openNew();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Mynda matseiningu");
    EXPECT_EQ(f->OkCMD->Caption(), "Nýtt matsnr");
    peer().expect(171, "55;3;", 1).replyOk().record("");
    pointer::clickButton(f->OkCMD);
    EXPECT_EQ(boxes.texts().last(), "Notkunarkódi 55 ekki til");
    EXPECT_NE(FastMynd::ifLoaded(), nullptr);
}

// Request 166 carries the 77 and the 010101 run together. Only the leading seven characters of its
// answer are used, so 2005555xyz gives 2005555, which goes into the 570 record and on to the
// property dialog. The hook records the dialog's set-up instead of showing it.
TEST_F(NewUnitTest, CreatesTheUnitThenOpensThePropertyDialog) {
    QList<core::EydaFastUppsetning> dialogs;
    core::propertyHooks().frmEydaFast = [&](const core::EydaFastUppsetning& u) { dialogs << u; };
    QStringList reloads;
    structures::structureHooks().FaMatshlutalista = [&](const QString& l, int) { reloads << l; };
    FastMynd* f = openNew();
    peer().expect(171, "55;3;", 1).replyOk().record("Íbúð");
    peer().expect(166, "77010101", 1).replyOk().record("2005555xyz");
    peer().expect(570, "2005555;123456;01;;;010101;77;55;Íbúð;A;;;;;;;;;", 0).replyOk();
    pointer::clickButton(f->OkCMD);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].hamur, core::EydaFastUppsetning::Hamur::Stofna);
    EXPECT_EQ(core::eydaFastCaption(dialogs[0].hamur), "Mynda fasteign");
    EXPECT_EQ(dialogs[0].txtPFnum, "2005555");
    EXPECT_EQ(dialogs[0].txtMLandnrTag, "123456");
    EXPECT_TRUE(dialogs[0].modal);
    EXPECT_EQ(reloads, QStringList{"123456"});
    EXPECT_EQ(FastMynd::ifLoaded(), nullptr);
}

// No 570 is lined up, because a refused 166 must end the creation there. The session's change mark
// stays at 0.
TEST_F(NewUnitTest, WithoutANewNumberNothingIsCreatedAndTheWindowStays) {
    FastMynd* f = openNew();
    peer().expect(171, "55;3;", 1).replyOk().record("Íbúð");
    peer().expect(166, "77010101", 1).replyCode(12);
    pointer::clickButton(f->OkCMD);
    EXPECT_NE(FastMynd::ifLoaded(), nullptr);
    EXPECT_EQ(core::session().gFaerslaBreytt, 0);
}

// The number decides, not the caption: with 2001234 no new number is asked for and the record goes
// out as 576. Code 1 is answered with its own message.
TEST_F(NewUnitTest, TheCreateCaptionWithARealNumberSavesAsAChange) {
    FastMynd* f = openNew(QStringLiteral("2001234"));
    peer().expect(171, "55;3;", 1).replyOk().record("Íbúð");
    peer().expect(576, "2001234;123456;01;;;010101;77;55;Íbúð;A;;;;;;;;;", 0).replyCode(1);
    pointer::clickButton(f->OkCMD);
    EXPECT_EQ(boxes.texts().last(), "Ekki leyfilegt að breyta heiti undireignar!");
}

// A semicolon typed into a field would otherwise split it in the record. In a;b;c the first
// becomes a space and the second a comma, giving a b,c. The total must stay at 18, the same as in
// an untouched record. The window has to be active before keys are typed.
TEST_F(NewUnitTest, TypedSeparatorsDoNotShiftFields) {
    FastMynd* f = openNew();
    f->Show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    typing::retype(f->NotTexti->editor(), QStringLiteral("a;b;c"));
    typing::retype(f->SkjalNr->editor(), QStringLiteral("1;2"));
    ASSERT_EQ(f->NotTexti->Text(), "a;b;c");
    EXPECT_EQ(core::SaekjaSvid(f->matseiningarfaersla().text(), 9), "a b,c");
    EXPECT_EQ(core::SaekjaSvid(f->matseiningarfaersla().text(), 12), "1 2");
    EXPECT_EQ(f->matseiningarfaersla().text().count(u';'), 18);
}

// The key is sent to whichever widget has the focus at that moment, so the window must be active
// first. From the fee class, Enter wraps round to fpMMhl.
TEST_F(NewUnitTest, EnterMovesToTheNextFieldAndTheFeeClassEndsTheCycle) {
    FastMynd* f = openNew();
    f->Show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    structures::gefaFokus(f->fpMEin);
    enter();
    EXPECT_TRUE(structures::hefurFokus(f->txtPEpilog));
    EXPECT_NE(FastMynd::ifLoaded(), nullptr) << "the key goes no further: no default button takes it";
    EXPECT_TRUE(boxes.texts().isEmpty());
    structures::gefaFokus(f->GjaldFl);
    enter();
    EXPECT_TRUE(structures::hefurFokus(f->fpMMhl));
}

// True gives the leading F and false an L. Blank parts become stars, the first bare and the other
// two followed by a space. Spaces around the land number are dropped and 020 is cut to 02, while
// the unit number 7 is sent without padding.
TEST(SaekjaMatseiningu, TextOfTheFetch) {
    EXPECT_EQ(properties::matseiningartexti("123456", "", "", "", true, "2001234").text(), "F;123456;*;* ;* ;2001234;");
    EXPECT_EQ(properties::matseiningartexti(" 123456 ", "01", "020", "", false, "7").text(), "L;123456;01;02;* ;7;");
}

}  // namespace
