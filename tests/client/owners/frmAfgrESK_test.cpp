/*
 * Checks the window that lists a property's declarations and marks the ticked ones. Request 881
 * fetches the list and 880 marks one declaration; after the marking the list is fetched again, and
 * an empty reply closes the window. The clicks and the replies they need are scripted inside the
 * dialog handler, since the window is open only while that runs.
 */
#include "ownersfixture.h"

#include "frmAfgrESK.h"
#include "keyedlistview.h"
#include "pointer.h"
#include "vbcontrols.h"

#include <QTest>

namespace {

using owners::frmAfgrESK;

class FrmAfgrESKTest : public OwnersTest {
protected:
    void TearDown() override {
        if (auto* f = frmAfgrESK::ifLoaded()) f->Unload();
        OwnersTest::TearDown();
    }
};

// An empty list and return code 100 are both treated as nothing to show: no dialog for the first,
// no message box for the second.
TEST_F(FrmAfgrESKTest, NoDeclarationShowsNothing) {
    peer().expect(881, "123456;", 40).list({});
    core::deliveryHooks().SaekjaESK(QStringLiteral("123456"));
    EXPECT_TRUE(boxes.dialogsShown().isEmpty());
    peer().expect(881, "123456;", 40).replyCode(100);
    core::deliveryHooks().SaekjaESK(QStringLiteral("123456"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(FrmAfgrESKTest, TheFirstDeclarationWithACountIsChosenAndTickedOnesAreMarked) {
    // The third field is the count: 4110001 has 0 and is passed over, so 4110002 with 2 is
    // preselected although 4110003 has more.
    peer().expect(881, "123456;", 40).list({"4110001;x;0;", "4110002;x;2;", "4110003;x;5;"});
    QString chosen;
    boxes.onDialog(QStringLiteral("frmAfgrESK"), [&](QDialog& d) {
        auto& f = static_cast<frmAfgrESK&>(d);
        // Without a selection the text stays empty, so the comparison after the dialog fails
        // instead of a null item being read.
        chosen = f.LstEsk->SelectedItem() ? f.LstEsk->SelectedItem()->Text() : QString();
        EXPECT_EQ(f.LstEsk->listItems().Count(), 3);
        EXPECT_EQ(f.LstEsk->listItems().Item(3)->SubItems(1), "5");
        // nothing ticked: the button does nothing, nothing is sent, the list stays
        EXPECT_FALSE(f.cmdStadfesta->isEnabled());
        QTest::mouseClick(f.cmdStadfesta, Qt::LeftButton);
        EXPECT_NE(frmAfgrESK::ifLoaded(), nullptr);
        // the space bar ticks the row clicked, and a tick enables the button
        for (int i = 1; i <= 3; ++i) {
            // The click comes first because the space bar acts on the current row of the list.
            pointer::clickRow(*f.LstEsk, f.LstEsk->listItems().Item(i));
            QTest::keyClick(f.LstEsk, Qt::Key_Space);
            EXPECT_TRUE(f.LstEsk->listItems().Item(i)->Checked());
        }
        EXPECT_TRUE(f.cmdStadfesta->isEnabled());
        peer().expect(880, "123456;001;", 40).replyOk();
        // A refusal in the middle does not stop the run: 003 is still sent, and the failure is
        // reported in a message box.
        peer().expect(880, "123456;002;", 40).replyCode(7);
        peer().expect(880, "123456;003;", 40).replyOk();
        peer().expect(881, "123456;", 40).list({});
        QTest::mouseClick(f.cmdStadfesta, Qt::LeftButton);
    });
    core::deliveryHooks().SaekjaESK(QStringLiteral("123456"));
    EXPECT_EQ(chosen, "4110002");
    EXPECT_TRUE(boxes.texts().contains("Tókst ekki að merkja færslu"));
    EXPECT_EQ(frmAfgrESK::ifLoaded(), nullptr);
}

}  // namespace
