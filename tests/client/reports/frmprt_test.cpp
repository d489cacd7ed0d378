/*
 * Drives the printer choice form through its controls and checks where the choice ends up. SetUp
 * seeds the session with a printer and two fonts before the form is built, because the form opens
 * on those values; a test that needs another starting state deletes the form, changes the session
 * and builds a new one. Results are read from the session, from the stored settings under "Prt"
 * and from the recorded message boxes.
 */
#include "directprinter.h"
#include "frmPrt.h"
#include "fpedit.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "usersettings.h"
#include "vbcombo.h"
#include "vbcontrols.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

struct FrmPrtTest : ClientTest {
    void SetUp() override {
        ClientTest::SetUp();
        // Settings go to a file in the link's folder, so the checks that "Prentari" is still unset
        // do not depend on what the account running the tests has stored.
        adapters::UserSettings::instance().setFile(link.folder() + QStringLiteral("/stillingar.ini"));
        core::Session& s = core::session();
        s.gPrentari = QStringLiteral("PDF");
        s.gHlutfallsletur = QStringLiteral("Arial");
        s.gJafnbreidLetur = QStringLiteral("Courier");
        w = new reports::frmPrt;
        w->Load();
    }
    void TearDown() override {
        // The pointer is null if the form has already been destroyed, and deleting null does
        // nothing.
        delete w.data();
        adapters::Printer().setDevice(nullptr);
        adapters::UserSettings::instance().setFile(QString());
        ClientTest::TearDown();
    }
    StandInMainWindow main;
    QPointer<reports::frmPrt> w;
};

TEST_F(FrmPrtTest, ListsPrintersAndPreselectsTheStoredFonts) {
    ASSERT_GE(w->List1->ListCount(), 1);
    EXPECT_EQ(w->List1->List(w->List1->ListCount() - 1), QStringLiteral("PDF"));
    EXPECT_EQ(w->Text1->Text(), QStringLiteral("PDF"));
    ASSERT_GT(w->cmbFixFont->ListCount(), 0);
    EXPECT_EQ(w->cmbFixFont->ListCount(), w->cmbPropFont->ListCount());
    // The stored "Courier" is matched as a prefix, so "Courier New" would count too. The loop
    // stops at the first hit; with no such font the value stays -1, which stands for no selection
    // in the list as well.
    int firstCourier = -1;
    for (int i = 0; i < w->cmbFixFont->ListCount() && firstCourier < 0; ++i)
        if (w->cmbFixFont->List(i).startsWith(QStringLiteral("Courier"))) firstCourier = i;
    EXPECT_EQ(w->cmbFixFont->ListIndex(), firstCourier);
    // drop-down lists: a typed name that is no font never becomes the choice
    for (adapters::VbCombo* c : {w->cmbPropFont, w->cmbFixFont}) {
        EXPECT_FALSE(c->isEditable());
        QTest::keyClicks(c, QStringLiteral("Ekkert letur"));
        EXPECT_TRUE(c->ListIndex() < 0 || c->Text() == c->List(c->ListIndex()));
        EXPECT_NE(c->Text(), QStringLiteral("Ekkert letur"));
    }
}

TEST_F(FrmPrtTest, AFreshAccountWithOnlyThePdfPrinterListsTheSystemsFonts) {
    delete w.data();
    // The form from SetUp was loaded with "PDF", so an empty printer name needs a new form. Its
    // font lists must still be as long as the printer's FontCount.
    core::session().gPrentari.clear();
    w = new reports::frmPrt;
    w->Load();
    EXPECT_EQ(w->cmbPropFont->ListCount(), adapters::Printer().FontCount());
    EXPECT_EQ(w->cmbFixFont->ListCount(), adapters::Printer().FontCount());
    EXPECT_GT(w->cmbFixFont->ListCount(), 0);
}

// No printer ever chosen: the settings' "unknown" never shows; the box is empty and says "Óþekktur" in grey,
// and confirming asks for a printer.
TEST_F(FrmPrtTest, NoPrinterChosenShowsNoEnglishWord) {
    delete w.data();
    core::session().gPrentari = QStringLiteral("unknown");
    w = new reports::frmPrt;
    w->Load();
    EXPECT_EQ(w->Text1->Text(), QString());
    auto* line = qobject_cast<QLineEdit*>(w->Text1->editor());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->placeholderText(), QStringLiteral("Óþekktur"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Veldu prentara"});
    EXPECT_EQ(core::session().gPrentari, QStringLiteral("unknown"));
    w->List1->setListIndex(w->List1->ListCount() - 1);
    EXPECT_EQ(w->Text1->Text(), QStringLiteral("PDF"));
}

TEST_F(FrmPrtTest, ABlankNameIsRefusedAndTheChoiceIsStoredOnlyWhenFixed) {
    w->Text1->setText(QStringLiteral("  "));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(boxes.texts(), QStringList{"Veldu prentara"});
    EXPECT_FALSE(w.isNull());

    w->Text1->setText(QStringLiteral("Prentari 2 "));
    // With nothing selected in either list, confirming still has to leave font names in the
    // session. The fixed font ends as "Courier New" although SetUp stored "Courier", so it is not
    // the old value carried over.
    w->cmbPropFont->setListIndex(-1);
    w->cmbFixFont->setListIndex(-1);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    core::Session& s = core::session();
    EXPECT_EQ(s.gPrentari, QStringLiteral("Prentari 2 "));   // as typed
    EXPECT_EQ(s.gHlutfallsletur, QStringLiteral("Arial"));
    EXPECT_EQ(s.gJafnbreidLetur, QStringLiteral("Courier New"));
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Prt"), QStringLiteral("Prentari")), QString());

    delete w.data();
    w = new reports::frmPrt;
    w->Load();
    // the stored printer is not installed: the fonts are the system's all the same
    EXPECT_GT(w->cmbPropFont->ListCount(), 0);
    EXPECT_EQ(w->cmbFixFont->ListCount(), w->cmbPropFont->ListCount());
    w->List1->setListIndex(w->List1->ListCount() - 1);
    EXPECT_EQ(w->Text1->Text(), QStringLiteral("PDF"));
    w->chkDefault->setValue(1);
    w->cmbPropFont->setListIndex(0);
    // Read back from the control, since the first font in the list differs between machines.
    const QString font = w->cmbPropFont->Text();
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Prt"), QStringLiteral("Prentari")), QStringLiteral("PDF"));
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Prt"), QStringLiteral("Propfont")), font);
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Prt"), QStringLiteral("Fixfont")), QStringLiteral("Courier New"));
}

TEST_F(FrmPrtTest, ItsCloseBoxLeavesTheThreeValuesAsTheyWere) {
    // The form from SetUp has to go: synaPrentaraval opens its own, and the last check expects no
    // frmPrt to be left.
    delete w.data();
    bool shown = false;
    // Registered before the call, because the form is worked while synaPrentaraval runs. The flag
    // proves that the handler ran; without it the unchanged values would prove nothing.
    boxes.onDialog(QStringLiteral("frmPrt"), [&](QDialog& d) {
        auto& f = static_cast<reports::frmPrt&>(d);
        shown = true;
        f.Text1->selectAll();
        QTest::keyClicks(f.Text1, QStringLiteral("Annar prentari"));
        // The typed name and the ticked box give the form something to store, so a close taken as
        // a confirmation would show in the session or the settings.
        f.chkDefault->click();
        d.close();   // the close box
    });
    reports::synaPrentaraval();
    ASSERT_TRUE(shown);
    const core::Session& s = core::session();
    EXPECT_EQ(s.gPrentari, QStringLiteral("PDF"));
    EXPECT_EQ(s.gHlutfallsletur, QStringLiteral("Arial"));
    EXPECT_EQ(s.gJafnbreidLetur, QStringLiteral("Courier"));
    EXPECT_EQ(adapters::GetSetting(QStringLiteral("Prt"), QStringLiteral("Prentari")), QString());
    EXPECT_TRUE(boxes.texts().isEmpty()) << "nothing is confirmed";
    EXPECT_FALSE(adapters::findForm(QStringLiteral("frmPrt")));
}

}  // namespace
