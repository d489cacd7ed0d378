#include "registrationfixture.h"

#include "eignarhlutar.h"
#include "fpedit.h"
#include "frmFasteignir.h"
#include "keyedlistview.h"
#include "vinnugluggar.h"

namespace {

using registration::frmNyRein;

class EignarhlutarTest : public RegistrationTest {
protected:
    void TearDown() override {
        if (adapters::VbForm* f = core::workWindows().gVinnugluggi.get()) f->Unload();
        core::workWindows() = {};
        RegistrationTest::TearDown();
    }
    // The work table with three units on its ownership grid, the second one numbered; the grid's own
    // leave handler stores a numbered row (request 616), each move it is given noted on the way.
    frmNyRein* table() {
        frmNyRein* f = loadWork();
        f->labHeinum->setCaption(QStringLiteral("55"));
        f->labHeiti->setCaption(QStringLiteral("Laugavegur"));
        f->labsveit->setCaption(QStringLiteral("Reykjavík"));
        // as a calculation leaves them for a user who may number units
        for (adapters::VbButton* b : {f->butMatsnr, f->butUppgj, f->butSkoda}) adapters::setEnabled(b, true);
        adapters::SpreadGrid* g = f->sprEignir;
        g->setMaxRows(4);
        for (int r = 1; r <= 3; ++r) g->SetText(3, r, QStringLiteral("010") + QString::number(r));
        g->SetText(1, 2, QStringLiteral("2001230"));
        g->onLeaveCell = [this, real = g->onLeaveCell](int c, int r, int nc, int nr, bool& cancel) {
            left << QStringLiteral("%1,%2>%3").arg(c).arg(r).arg(nr);
            real(c, r, nc, nr, cancel);
        };
        return f;
    }
    void expectNumber(const char* room, const char* nr) {
        peer().expect(166, std::string("5501") + room, 1).reply().record(nr);
        // columns 1 to 15 (unit, name number, marking, the area unit the store fills in), the
        // structure's name number, column 16, the user
        peer().expect(616, std::string("123456;01;") + nr + ";;" + room + ";55;;;;01" + room +
                               ";;;;;m²;;;55;;105;", 0).replyOk();
    }
    QStringList left;
};

TEST_F(EignarhlutarTest, ABlockIsNumberedWithOneReason) {
    frmNyRein* f = table();
    f->sprEignir->SetSelection(1, 1, f->sprEignir->MaxCols(), 3);
    int asked = 0;
    boxes.onDialog(QStringLiteral("frmskyring"), [&](QDialog& d) {
        ++asked;
        static_cast<registration::frmskyring&>(d).butSkyrr(1)->press();   // "Nýbygging" is chosen already
    });
    expectNumber("0101", "2001239");
    peer().expect(595, "123456;2001239;N;0;Nýbygging;", 0).replyOk();
    expectNumber("0103", "2001240");
    peer().expect(595, "123456;2001240;N;0;Nýbygging;", 0).replyOk();
    f->butMatsnr->press();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(left, (QStringList{"1,1>2", "1,3>4"}));
    EXPECT_EQ(f->sprEignir->GetText(1, 1), "2001239");
    EXPECT_EQ(f->sprEignir->GetText(4, 1), "55");
    EXPECT_EQ(f->sprEignir->GetText(8, 3), "010103");
    EXPECT_EQ(f->sprEignir->GetText(1, 2), "2001230") << "a numbered row keeps its number";
}

TEST_F(EignarhlutarTest, ABlockNumbersNothingWithoutARoomOrAReason) {
    frmNyRein* f = table();
    f->sprEignir->SetText(3, 3, QStringLiteral("  "));
    f->sprEignir->SetSelection(1, 1, f->sprEignir->MaxCols(), 3);
    f->butMatsnr->press();
    EXPECT_EQ(status.message(), "Vantar eign (rýmisnúmer)");
    EXPECT_EQ(f->sprEignir->ActiveRow(), 3);
    EXPECT_EQ(f->sprEignir->ActiveCol(), 3);

    f->sprEignir->SetText(3, 3, QStringLiteral("0103"));
    f->sprEignir->SetSelection(1, 1, f->sprEignir->MaxCols(), 3);
    boxes.onDialog(QStringLiteral("frmskyring"), [](QDialog& d) {
        static_cast<registration::frmskyring&>(d).butSkyrr(0)->press();   // "Til baka"
    });
    f->butMatsnr->press();
    EXPECT_TRUE(left.isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(f->sprEignir->GetText(1, 1).isEmpty());
}

TEST_F(EignarhlutarTest, ARefusedReasonStopsTheBlock) {
    frmNyRein* f = table();
    f->sprEignir->SetSelection(1, 1, f->sprEignir->MaxCols(), 3);
    boxes.onDialog(QStringLiteral("frmskyring"), [](QDialog& d) {
        auto& s = static_cast<registration::frmskyring&>(d);
        s.Option2(5)->setValue(true);
        s.txtMNanar->setText(QStringLiteral("Frá L654321"));
        s.butSkyrr(1)->press();
    });
    expectNumber("0101", "2001239");
    peer().expect(595, "123456;2001239;N;5;Frá L654321;", 0).replyCode(9);
    f->butMatsnr->press();
    EXPECT_EQ(left.size(), 1) << "the next row is not numbered";
    EXPECT_TRUE(f->sprEignir->GetText(1, 3).isEmpty());
}

TEST_F(EignarhlutarTest, ASingleRowIsNumberedAndAPropertyFormedForIt) {
    frmNyRein* f = table();
    f->sprEignir->setActiveCell(5, 1);
    core::EydaFastUppsetning got;
    core::propertyHooks().frmEydaFast = [&](const core::EydaFastUppsetning& u) { got = u; };
    expectNumber("0101", "2001239");
    f->butMatsnr->press();
    EXPECT_EQ(f->sprEignir->ActiveRow(), 2);
    EXPECT_EQ(f->sprEignir->ActiveCol(), 1);
    EXPECT_EQ(got.hamur, core::EydaFastUppsetning::Hamur::Stofna);
    EXPECT_EQ(got.txtPFnum, "2001239");
    EXPECT_EQ(got.txtPEpilog, "010101");
    EXPECT_EQ(got.txtMLandnrTag, "123456");
    EXPECT_EQ(got.txtMLandnr, "L123456");
    EXPECT_EQ(got.txtMNotTexti, "Ný matseining");

    EXPECT_FALSE(f->butMatsnr->isEnabled()) << "the row entered has its number";
    f->butMatsnr->press();
    adapters::setEnabled(f->butMatsnr, true);   // the handler itself still checks the row's room
    f->sprEignir->SetText(3, 4, QString());
    f->sprEignir->setActiveCell(1, 4);
    f->butMatsnr->press();
    EXPECT_EQ(status.message(), "Vantar eign (rýmisnúmer)");
    EXPECT_EQ(left.size(), 1);
}

TEST_F(EignarhlutarTest, NoNumberFromTheServer) {
    frmNyRein* f = table();
    f->sprEignir->setActiveCell(1, 1);
    peer().expect(166, "55010101", 1).replyCode(12);
    f->butMatsnr->press();
    EXPECT_EQ(boxes.texts().last(), "Engu matseiningarnúmeri úthlutað");
    EXPECT_TRUE(left.isEmpty());
}

TEST_F(EignarhlutarTest, DivisionOfASharedPart) {
    frmNyRein* f = table();
    f->sprSumir->setMaxRows(1);
    f->sprSumir->setActiveCell(1, 1);
    f->butSkipta->press();
    EXPECT_EQ(status.message(), "Vantar sameignar merkingu");
    f->sprSumir->SetText(4, 1, QStringLiteral("S0101"));
    peer().expect(630, "123456;01;S0101;;", 0).replyCode(7);
    f->butSkipta->press();
    EXPECT_EQ(status.message(), "Villa: (7) reikna skiptingu");
    f->optRegla(1)->setValue(true);
    peer().expect(630, "123456;01;S0101;S;", 0).replyOk();
    peer().expect(254, "123456;01;", 40).list({});
    f->butSkipta->press();
}

TEST_F(EignarhlutarTest, SettlementAndItsView) {
    frmNyRein* f = table();
    QStringList shown;
    core::propertyHooks().SynaUppgjor = [&](const QString& l, const QString& m, const QString& h, const QString& s) {
        shown << l + u'|' + m + u'|' + h + u'|' + s;
    };
    peer().expect(515, "123456;01;M;", 0).replyCode(7);
    f->butUppgj->press();
    EXPECT_EQ(boxes.texts().last(), "Villa í uppgjöri, 7");
    EXPECT_TRUE(shown.isEmpty());
    peer().expect(515, "123456;01;M;", 0).replyOk();
    f->butUppgj->press();
    EXPECT_EQ(status.message(), "Uppgjöri lokið");
    f->butSkoda->press();   // no request
    EXPECT_EQ(shown, (QStringList{"123456|01|Laugavegur|Reykjavík", "123456|01|Laugavegur|Reykjavík"}));
}

TEST_F(EignarhlutarTest, ThePropertiesButtonOpensTheListForTheTablesParcel) {
    frmNyRein* f = table();
    peer().expect(537, "123456;2;123456;", 0).list({});
    QString caption, shownNumber;
    boxes.onDialog(QStringLiteral("frmFasteignir"), [&](QDialog& d) {
        auto& l = static_cast<properties::frmFasteignir&>(d);
        caption = l.Caption();
        shownNumber = l.BirtLandnr;
        l.cmdTilBaka->press();
    });
    f->buttVott->press();
    EXPECT_EQ(caption, "Fasteignir fyrir mhl 01");
    EXPECT_EQ(shownNumber, "L123456");
}

}  // namespace
