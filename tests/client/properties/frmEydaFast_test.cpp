/*
 * Exercises the dialog that deletes or creates property units, for one unit or for several in a
 * row. A test builds a set-up record or calls StillaEydaFast, chooses a reason with the mouse,
 * types a detail where one is wanted and confirms, while the scripted peer checks the request text
 * and answers with a code. What follows is read from the message boxes, the status line and
 * whether the dialog and the unit card are still loaded. Requests must be queued before the
 * confirming click, since they are sent and answered during it.
 */
#include "propertiesfixture.h"

#include "pointer.h"
#include "TNGISTEF.h"
#include "afhendingarkrokar.h"
#include "fpedit.h"
#include "frmEydaFast.h"
#include "pointer.h"
#include "typing.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QTest>

namespace {

using properties::FastMynd;
using properties::frmEydaFast;
using Hamur = core::EydaFastUppsetning::Hamur;

class FrmEydaFastTest : public PropertiesTest {
protected:
    void TearDown() override {
        if (frmEydaFast* f = frmEydaFast::ifLoaded()) f->Unload();
        PropertiesTest::TearDown();
    }

    // The shown parcel "L123456" and its tag "123456" differ on purpose: the requests in the tests
    // start with the tag. With modal false the hook returns while the dialog is still open, which
    // open() relies on.
    static core::EydaFastUppsetning unit(Hamur hamur, bool modal = false) {
        core::EydaFastUppsetning u;
        u.hamur = hamur;
        u.txtPFnum = QStringLiteral("2001234");
        u.txtMLandnr = QStringLiteral("L123456");
        u.txtMLandnrTag = QStringLiteral("123456");
        u.txtPHeiti = QStringLiteral("Aðalgata 1");
        u.modal = modal;
        return u;
    }
    // The dialog's own sub-unit messages; the request layer explains other codes in its own boxes.
    QStringList subUnitBoxes() const {
        return boxes.texts().filter(QStringLiteral("aðaleining með undireignum"));
    }
    // Opened modeless, as the unit card opens it, and active for the user's clicks and keys.
    frmEydaFast* open(Hamur hamur) {
        core::propertyHooks().frmEydaFast(unit(hamur));
        frmEydaFast* f = frmEydaFast::ifLoaded();
        if (!f) return nullptr;
        f->Show();
        f->activateWindow();
        // A window that never becomes active gives null as well, so the caller's ASSERT_NE ends
        // the test before clicks and keys go elsewhere.
        return QTest::qWaitForWindowActive(f) ? f : nullptr;
    }
    // The reason chosen by a click on its mark, its detail typed over what the field held, "Skýrr" pressed.
    static void give(frmEydaFast& f, adapters::VbOption* reason, adapters::FpText* detail = nullptr,
                     const QString& text = {}) {
        // The mark is clicked before the detail is typed, as a user would do it. With detail left
        // null the field isn't touched, which suits reasons that send their own caption.
        pointer::clickMark(reason);
        if (detail) typing::retype(detail->editor(), text);
        QTest::mouseClick(f.butSkyrr, Qt::LeftButton);
    }
};

TEST_F(FrmEydaFastTest, DeletingOneUnitUnloadsTheDialogAndTheCard) {
    // The card is loaded first; otherwise finding it gone at the end would prove nothing.
    FastMynd::instance();
    frmEydaFast* f = open(Hamur::Obreytt);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Eyða matseiningu");
    // The field shows the key with a dash, yet the request below carries it plain as 2001234.
    EXPECT_EQ(f->txtPFnum->Text(), "200-1234");
    // Parcel, unit, index of the reason and its text: Option1(0) gives "0;Rifin".
    peer().expect(592, "123456;2001234;0;Rifin;", 0).replyOk();
    give(*f, f->Option1(0));
    EXPECT_EQ(status.message(), "Fasteign var eytt");
    EXPECT_EQ(FastMynd::ifLoaded(), nullptr);
    EXPECT_EQ(frmEydaFast::ifLoaded(), nullptr);
}

TEST_F(FrmEydaFastTest, ReasonsAndTheirDetailTexts) {
    struct Case {
        const char* name;
        Hamur hamur;
        int option;
        const char* detail = "";
        int request = 0;         // 0: nothing sent
        const char* text = "";
        const char* box = "";
        bool beep = false;
    };
    // A reason sends either its caption or the typed detail. Option 2 of Eyda sends "Eyðilögð í
    // náttúruhamförum" and drops "ignored", while option 3 sends "F2001235". Blanks count as
    // empty. Semicolons separate the fields of a request, so none may stay in a detail: " a;b;c "
    // is trimmed and goes out as "a b,c", and "af 123457;" loses its last one.
    const Case cases[] = {
        {"a caption reason", Hamur::Eyda, 2, "ignored", 592, "123456;2001234;2;Eyðilögð í náttúruhamförum;"},
        {"other needs a detail", Hamur::Eyda, 5, "", 0, "", "Vantar nánari skýringu", true},
        {"blanks are no detail", Hamur::Eyda, 4, "   ", 0, "", "Vantar nánari skýringu", true},
        {"separators leave the detail", Hamur::Eyda, 5, " a;b;c ", 592, "123456;2001234;5;a b,c;"},
        {"merged needs a detail", Hamur::Eyda, 3, "F2001235", 592, "123456;2001234;3;F2001235;"},
        {"changed division needs none", Hamur::Stofna, 3, "", 595, "123456;2001234;N;3;Breytt skipting;"},
        {"moved here needs a detail", Hamur::Stofna, 4, " ", 0, "", "Vantar nánari skýringu", true},
        {"moved here with one", Hamur::Stofna, 4, "af 123457;", 595, "123456;2001234;N;4;af 123457;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        frmEydaFast* f = open(c.hamur);
        ASSERT_NE(f, nullptr);
        const bool eyda = c.hamur == Hamur::Eyda;
        EXPECT_EQ(f->Caption(), eyda ? "Eyða fasteign" : "Mynda fasteign");
        EXPECT_EQ(adapters::Visible(f->fraEyda), eyda);
        EXPECT_EQ(adapters::Visible(f->fraStofna), !eyda);
        // Deleting uses Option1 with txtPAnnad, creating uses Option2 with txtMNanar; the same
        // steps then serve both modes.
        auto& options = eyda ? f->Option1 : f->Option2;
        EXPECT_TRUE(options(0)->Value());   // a reason is always chosen
        if (c.request) peer().expect(c.request, c.text, 0).replyOk();
        give(*f, options(c.option), eyda ? f->txtPAnnad : f->txtMNanar, QString::fromUtf8(c.detail));
        EXPECT_EQ(boxes.texts(), *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
        EXPECT_EQ(boxes.beeps(), c.beep ? 1 : 0);
        // The dialog closes exactly in the cases that send a request; a missing detail keeps it
        // open for another try.
        EXPECT_EQ(frmEydaFast::ifLoaded() == nullptr, c.request != 0);
        // A dialog left open by a missing detail is removed, so the next case starts with the
        // first reason chosen and empty fields.
        if (frmEydaFast* left = frmEydaFast::ifLoaded()) left->Unload();
    }
}

TEST_F(FrmEydaFastTest, ARefusedRequestKeepsTheDialog) {
    struct Case { Hamur hamur; int request; long code; const char* box; };
    // Code 99 brings the dialog's own text about sub-units. Code 7 must not bring that text, but
    // has to add something to the status history instead.
    const Case cases[] = {
        {Hamur::Eyda, 592, 99,
         "Matseining er aðaleining með undireignum. Aftengið eða eyðið undireignum fyrst!"},
        {Hamur::Eyda, 592, 7, ""},
        {Hamur::Stofna, 595, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        boxes.clear();
        // Counted before the request goes out, so that growth can be put down to this answer.
        const qsizetype before = status.history().size();
        FastMynd::instance();
        frmEydaFast* f = open(c.hamur);
        ASSERT_NE(f, nullptr);
        peer().expect(c.request, c.hamur == Hamur::Eyda ? "123456;2001234;0;Rifin;" : "123456;2001234;N;0;Nýbygging;", 0)
            .replyCode(c.code);
        // No reason is clicked: the first one is already chosen, hence index 0 with "Rifin" or
        // "Nýbygging" in the expected text.
        QTest::mouseClick(f->butSkyrr, Qt::LeftButton);
        EXPECT_EQ(subUnitBoxes(), *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
        if (!*c.box) { EXPECT_GT(status.history().size(), before); }   // the code explained
        EXPECT_NE(frmEydaFast::ifLoaded(), nullptr);
        EXPECT_NE(FastMynd::ifLoaded(), nullptr);
        f->Unload();
    }
}

TEST_F(FrmEydaFastTest, SeveralUnitsGoOneByOneAndAFailureStopsThem) {
    struct Case {
        const char* name;
        // The length is also the number of requests expected. {0, 99} means the second unit stops
        // the run and nothing is sent for 2000003.
        QList<long> codes;       // the answers, in order
        const char* box = "";
    };
    const Case cases[] = {
        {"all deleted", {0, 0, 0}},
        {"the second has sub-units", {0, 99},
         "Matseining 2000002 er aðaleining með undireignum. Aftengið eða eyðið undireignum fyrst!"},
        {"the second refused", {0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        // The set-up record for several units gets no parcel here; the 123456 in the requests
        // comes from the session.
        core::session().gLandeignarlykill = QStringLiteral("123456");
        core::EydaFastUppsetning u;
        u.hamur = Hamur::EydaMorgum;
        for (const char* n : {"2000001", "2000002", "2000003"})
            u.linur.append({QString::fromLatin1(n), QStringLiteral("Aðalgata"), QStringLiteral("Íbúð")});
        int rows = 0;
        bool gridShown = false, cardShown = true;
        boxes.onDialog(QStringLiteral("frmEydaFast"), [&](QDialog& d) {
            auto& f = static_cast<frmEydaFast&>(d);
            rows = f.Eydaspredd->MaxRows();
            gridShown = adapters::Visible(f.fraeydamatseiningum) && adapters::Visible(f.fraEyda);
            cardShown = adapters::Visible(f.Frame2);
            // Queued in the order of the rows: i = 0 asks for 2000001, i = 1 for 2000002. All
            // answers must be ready before give(), as the single click sends the whole series.
            for (int i = 0; i < c.codes.size(); ++i)
                peer().expect(592, "123456;200000" + std::to_string(i + 1) + ";0;Rifin;", 0).replyCode(c.codes[i]);
            give(f, f.Option1(0));
        });
        core::propertyHooks().frmEydaFast(u);
        // Three units were handed over, and the grid counts one row more than that.
        EXPECT_EQ(rows, 4);
        EXPECT_TRUE(gridShown);
        EXPECT_TRUE(cardShown) << "the mode hides no frame of the unit";
        EXPECT_EQ(subUnitBoxes(), *c.box ? QStringList{QString::fromUtf8(c.box)} : QStringList{});
        // The dialog goes even when a unit was refused, unlike the single deletion, where a
        // refusal keeps it open.
        EXPECT_EQ(frmEydaFast::ifLoaded(), nullptr);
    }
}

TEST_F(FrmEydaFastTest, NewUnitsGoThroughTheValidationRunBeforeTheDialogGoes) {
    QStringList runs;
    core::deliveryHooks().Villuleit = [&](const QString& lykill, const QString& birt) {
        // Adds "|open" if the dialog is still loaded at the time of the call, which turns the
        // order of validation and unloading into something the final comparison can see.
        runs << lykill + u'|' + birt + (frmEydaFast::ifLoaded() ? QStringLiteral("|open") : QString());
    };
    // The refused code comes first: runs must still be empty after it, which could no longer be
    // checked once a success had added an entry. The dialog it leaves open is then set up again by
    // open().
    for (long code : {7L, 0L}) {
        SCOPED_TRACE(code);
        frmEydaFast* f = open(Hamur::Stofna);
        ASSERT_NE(f, nullptr);
        peer().expect(595, "123456;2001234;N;3;Breytt skipting;", 0).replyCode(code);
        give(*f, f->Option2(3));
        EXPECT_EQ(frmEydaFast::ifLoaded() == nullptr, code == 0);
        if (code) {
            EXPECT_TRUE(runs.isEmpty()) << "a refused reason starts no run";
        }
    }
    // a shown number that begins with a digit reaches the run whole
    boxes.onDialog(QStringLiteral("frmEydaFast"), [&](QDialog& d) {
        auto& f = static_cast<frmEydaFast&>(d);
        EXPECT_EQ(f.txtMLandnr->Text(), "123456");
        peer().expect(595, "123456;2001234;N;0;Nýbygging;", 0).replyOk();
        QTest::mouseClick(f.butSkyrr, Qt::LeftButton);
    });
    // The seventh argument picks the mode: "S" leads to the creating request 595, while "E" in the
    // last test leads to the deleting request 592.
    properties::StillaEydaFast(QStringLiteral("2001234"), QStringLiteral("123456"), QString(), QString(), QString(),
                               QString(), QStringLiteral("S"), QStringLiteral("123456"));
    // The hook holds a reference to the local list runs, so it is cleared before that list goes
    // out of scope.
    core::deliveryHooks() = {};
    EXPECT_EQ(runs, (QStringList{"123456|L123456|open", "123456|123456|open"}));
    EXPECT_EQ(link.problems(), "");
}

TEST_F(FrmEydaFastTest, EnterInADetailFieldMovesToConfirmWithoutConfirming) {
    frmEydaFast* f = open(Hamur::Eyda);
    ASSERT_NE(f, nullptr);
    pointer::clickMark(f->Option1(5));
    typing::retype(f->txtPAnnad->editor(), QStringLiteral("Sameinuð"));
    // The key goes to the widget that has focus, the editor inside the field, as a real key press
    // would. No request is queued, so Enter may move the focus but not confirm.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(f->butSkyrr->hasFocus());
    EXPECT_NE(frmEydaFast::ifLoaded(), nullptr);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(FrmEydaFastTest, TheUnitFormsSetUpReachesTheDialog) {
    boxes.onDialog(QStringLiteral("frmEydaFast"), [&](QDialog& d) {
        auto& f = static_cast<frmEydaFast&>(d);
        EXPECT_EQ(f.Caption(), "Eyða fasteign");
        EXPECT_EQ(f.txtPHeiti->Text(), "Aðalgata 1");
        peer().expect(592, "123456;2001234;0;Rifin;", 0).replyOk();
        QTest::mouseClick(f.butSkyrr, Qt::LeftButton);
    });
    // The name is passed with blanks around it and must arrive in the dialog as "Aðalgata 1".
    properties::StillaEydaFast(QStringLiteral("2001234"), QStringLiteral("123456"), QStringLiteral("010101"),
                               QStringLiteral(" Aðalgata 1 "), QStringLiteral("Kópavogur"), QStringLiteral("Íbúð"),
                               QStringLiteral("E"), QStringLiteral("L123456"));
    EXPECT_EQ(frmEydaFast::ifLoaded(), nullptr);
    EXPECT_EQ(status.message(), "Fasteign var eytt");
}

}  // namespace
