#include "registrationfixture.h"

#include "eignarhlutar.h"
#include "fpedit.h"
#include "frmFasteignir.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "typing.h"
#include "vbcompat.h"
#include "vinnugluggar.h"

#include <QApplication>

namespace {

using registration::frmNyRein;

class EignarhlutarTest : public RegistrationTest {
protected:
    void TearDown() override {
        if (adapters::VbForm* f = core::workWindows().gVinnugluggi.get()) f->Unload();
        core::workWindows() = {};
        RegistrationTest::TearDown();
    }
    // The opened table calculated by its own button for a user who may number units: the ownership page
    // holds the units the server formed, the second one numbered, the third without a room unless asked.
    // The grid's own leave handler stores a numbered row (request 616), each move to another row it is
    // given noted.
    frmNyRein* table(bool thirdRoom = true) {
        core::session().gRettUthlMatsnr = true;
        frmNyRein* f = openActive();
        if (!f) return nullptr;
        peer().expect(249, "123456;01;", 40).list({});   // the ownership page as it is chosen
        peer().expect(512, "123456;01;", 0).replyOk();
        peer().expect(513, "123456;01;", 40).list({"A\t0101\tÍbúð"});
        peer().expect(514, "123456;01;", 40)
            .list({"\t01\t0101", "2001230\t01\t0102", thirdRoom ? "\t01\t0103" : "\t01\t"});
        peer().expect(249, "123456;01;", 40).list({});
        peer().expectMatch(616, "123456;01;2001230;01;0102;.*", 0).replyOk();
        peer().expect(622, "123456;01;", 40).list({"A\t0101\tÍbúð\tN\t0101;85,5;"});
        QTest::mouseClick(f->Command3, Qt::LeftButton);
        peer().sync();
        if (status.message() != "Reikningi lokið") return nullptr;
        adapters::SpreadGrid* g = f->sprEignir;
        g->onLeaveCell = [this, real = g->onLeaveCell](int c, int r, int nc, int nr, bool& cancel) {
            if (nr >= 1 && nr != r) left << QStringLiteral("%1,%2>%3").arg(c).arg(r).arg(nr);
            real(c, r, nc, nr, cancel);
        };
        return f;
    }
    // The rows from one to another chosen: a click on the first, a shifted click on the last.
    static void chooseRows(adapters::SpreadGrid* g, int from, int to) {
        pointer::clickCell(*g, 3, from);
        pointer::clickCell(*g, 3, to, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::processEvents();
    }
    static void press(adapters::VbButton* b) {
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Keys go where the focus is: the first opens the cell's editor, the rest reach it.
    static void type(const QString& text) {
        for (const QChar c : text) typing::typeText(QApplication::focusWidget(), QString(c));
    }
    void expectNumber(const char* room, const char* nr) {
        peer().expect(166, std::string("5501") + room, 1).reply().record(nr);
        // columns 1 to 15 (unit, structure, room, name number, marking, the area unit the store fills in),
        // the structure's name number, column 16, the user
        peer().expect(616, std::string("123456;01;") + nr + ";01;" + room + ";55;;;;01" + room +
                               ";;;;;m²;;;55;;105;", 0).replyOk();
    }
    // A reason chosen in its dialog as the user chooses it, once the dialog is the active window: the
    // table takes the activation back once the numbering is done.
    static void chooseReason(QDialog& d, int option, const QString& more, int button) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        auto& s = static_cast<registration::frmskyring&>(d);
        if (option >= 0) pointer::clickMark(s.Option2(option));
        if (!more.isEmpty()) typing::retype(s.txtMNanar->editor(), more);
        QTest::mouseClick(s.butSkyrr(button), Qt::LeftButton);
    }
    QStringList left;
};

TEST_F(EignarhlutarTest, ABlockIsNumberedWithOneReason) {
    frmNyRein* f = table();
    ASSERT_NE(f, nullptr);
    chooseRows(f->sprEignir, 1, 3);
    left.clear();
    int asked = 0;
    boxes.onDialog(QStringLiteral("frmskyring"), [&](QDialog& d) {
        ++asked;
        chooseReason(d, -1, {}, 1);   // "Nýbygging" is chosen already
    });
    expectNumber("0101", "2001239");
    peer().expect(595, "123456;2001239;N;0;Nýbygging;", 0).replyOk();
    expectNumber("0103", "2001240");
    peer().expect(595, "123456;2001240;N;0;Nýbygging;", 0).replyOk();
    peer().expect(109, "1", 0).replyOk();   // the table active again after the dialog
    press(f->butMatsnr);
    peer().sync();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(left, (QStringList{"1,1>2", "1,3>4"}));
    EXPECT_EQ(f->sprEignir->GetText(1, 1), "2001239");
    EXPECT_EQ(f->sprEignir->GetText(4, 1), "55");
    EXPECT_EQ(f->sprEignir->GetText(8, 3), "010103");
    EXPECT_EQ(f->sprEignir->GetText(1, 2), "2001230") << "a numbered row keeps its number";
}

TEST_F(EignarhlutarTest, ABlockNumbersNothingWithoutARoomOrAReason) {
    frmNyRein* f = table(false);
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEignir;
    chooseRows(g, 3, 1);   // from the row without a room up, so that the button stands enabled
    ASSERT_TRUE(f->butMatsnr->isEnabled());
    left.clear();
    press(f->butMatsnr);
    EXPECT_EQ(status.message(), "Vantar eign (rýmisnúmer)");
    EXPECT_EQ(g->ActiveRow(), 3);
    EXPECT_EQ(g->ActiveCol(), 3);

    // the room typed, the block chosen again; the reason's dialog sent back
    pointer::clickCell(*g, 3, 3);
    type(QStringLiteral("0103"));
    pointer::clickCell(*g, 3, 1, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_EQ(g->GetText(3, 3), "0103");
    ASSERT_TRUE(f->butMatsnr->isEnabled());
    left.clear();
    boxes.clear();
    boxes.onDialog(QStringLiteral("frmskyring"), [](QDialog& d) { chooseReason(d, -1, {}, 0); });   // "Til baka"
    peer().expect(109, "1", 0).replyOk();
    press(f->butMatsnr);
    EXPECT_TRUE(left.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(g->GetText(1, 1).isEmpty());
}

TEST_F(EignarhlutarTest, ARefusedReasonStopsTheBlock) {
    frmNyRein* f = table();
    ASSERT_NE(f, nullptr);
    chooseRows(f->sprEignir, 1, 3);
    left.clear();
    boxes.onDialog(QStringLiteral("frmskyring"), [](QDialog& d) { chooseReason(d, 5, QStringLiteral("Frá L654321"), 1); });
    expectNumber("0101", "2001239");
    peer().expect(595, "123456;2001239;N;5;Frá L654321;", 0).replyCode(9);
    peer().expect(109, "1", 0).replyOk();
    press(f->butMatsnr);
    peer().sync();
    EXPECT_EQ(left.size(), 1) << "the next row is not numbered";
    EXPECT_TRUE(f->sprEignir->GetText(1, 3).isEmpty());
}

TEST_F(EignarhlutarTest, ASingleRowIsNumberedAndAPropertyFormedForIt) {
    frmNyRein* f = table();
    ASSERT_NE(f, nullptr);
    adapters::SpreadGrid* g = f->sprEignir;
    pointer::clickCell(*g, 5, 1);
    left.clear();
    core::EydaFastUppsetning got;
    core::propertyHooks().frmEydaFast = [&](const core::EydaFastUppsetning& u) { got = u; };
    expectNumber("0101", "2001239");
    press(f->butMatsnr);
    peer().sync();
    EXPECT_EQ(g->ActiveRow(), 2);
    EXPECT_EQ(g->ActiveCol(), 1);
    EXPECT_EQ(got.hamur, core::EydaFastUppsetning::Hamur::Stofna);
    EXPECT_EQ(got.txtPFnum, "2001239");
    EXPECT_EQ(got.txtPEpilog, "010101");
    EXPECT_EQ(got.txtMLandnrTag, "123456");
    EXPECT_EQ(got.txtMLandnr, "L123456");
    EXPECT_EQ(got.txtMNotTexti, "Ný matseining");

    EXPECT_FALSE(f->butMatsnr->isEnabled()) << "the row entered has its number";
    press(f->butMatsnr);   // nothing asked

    // a row chosen with its room, the room then deleted there: the handler itself checks the row's room
    pointer::clickCell(*g, 3, 3);
    ASSERT_TRUE(f->butMatsnr->isEnabled());
    const qsizetype moves = left.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    press(f->butMatsnr);
    EXPECT_TRUE(vb::Trim(g->GetText(3, 3)).isEmpty());
    EXPECT_EQ(status.message(), "Vantar eign (rýmisnúmer)");
    EXPECT_EQ(left.size(), moves) << "nothing numbered";
}

TEST_F(EignarhlutarTest, NoNumberFromTheServer) {
    frmNyRein* f = table();
    ASSERT_NE(f, nullptr);
    pointer::clickCell(*f->sprEignir, 1, 1);
    left.clear();
    peer().expect(166, "55010101", 1).replyCode(12);
    press(f->butMatsnr);
    peer().sync();
    EXPECT_EQ(boxes.texts().last(), "Engu matseiningarnúmeri úthlutað");
    EXPECT_TRUE(left.isEmpty());
}

TEST_F(EignarhlutarTest, DivisionOfASharedPart) {
    frmNyRein* f = table();
    ASSERT_NE(f, nullptr);
    // the name is looked up again as a page is chosen: the calculation's units carry no name number
    peer().expect(684, "55;", 1).reply().record("Laugavegur 12a");
    peer().expect(254, "123456;01;", 40).list({});
    pointer::clickTab(*f->tabLysing, 3);
    QApplication::processEvents();
    adapters::SpreadGrid* s = f->sprSumir;
    ASSERT_EQ(s->MaxRows(), 1);
    pointer::clickCell(*s, 1, 1);
    press(f->butSkipta);
    EXPECT_EQ(status.message(), "Vantar sameignar merkingu");
    pointer::clickCell(*s, 4, 1);
    type(QStringLiteral("S0101"));
    peer().expect(630, "123456;01;S0101;;", 0).replyCode(7);
    press(f->butSkipta);
    peer().sync();
    EXPECT_EQ(status.message(), "Villa: (7) reikna skiptingu");
    pointer::clickMark(f->optRegla(1));
    peer().expect(630, "123456;01;S0101;S;", 0).replyOk();
    peer().expect(254, "123456;01;", 40).list({});
    press(f->butSkipta);
    peer().sync();
}

TEST_F(EignarhlutarTest, SettlementAndItsView) {
    frmNyRein* f = table();
    ASSERT_NE(f, nullptr);
    QStringList shown;
    core::propertyHooks().SynaUppgjor = [&](const QString& l, const QString& m, const QString& h, const QString& s) {
        shown << l + u'|' + m + u'|' + h + u'|' + s;
    };
    peer().expect(515, "123456;01;M;", 0).replyCode(7);
    press(f->butUppgj);
    peer().sync();
    EXPECT_EQ(boxes.texts().last(), "Villa í uppgjöri, 7");
    EXPECT_TRUE(shown.isEmpty());
    peer().expect(515, "123456;01;M;", 0).replyOk();
    press(f->butUppgj);
    peer().sync();
    EXPECT_EQ(status.message(), "Uppgjöri lokið");
    press(f->butSkoda);   // no request
    EXPECT_EQ(shown, (QStringList{"123456|01|Laugavegur 12a|Reykjavík", "123456|01|Laugavegur 12a|Reykjavík"}));
}

TEST_F(EignarhlutarTest, ThePropertiesButtonOpensTheListForTheTablesParcel) {
    frmNyRein* f = table();
    ASSERT_NE(f, nullptr);
    peer().expect(537, "123456;2;123456;", 0).list({});
    QString caption, shownNumber;
    boxes.onDialog(QStringLiteral("frmFasteignir"), [&](QDialog& d) {
        auto& l = static_cast<properties::frmFasteignir&>(d);
        caption = l.Caption();
        shownNumber = l.BirtLandnr;
        QTest::mouseClick(l.cmdTilBaka, Qt::LeftButton);
    });
    peer().expect(109, "1", 0).replyOk();   // the table active again after the list
    press(f->buttVott);
    peer().sync();
    EXPECT_EQ(caption, "Fasteignir fyrir mhl 01");
    EXPECT_EQ(shownNumber, "L123456");
}

}  // namespace
