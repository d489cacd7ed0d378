/*
 * Checks the method chooser and the storing of a chosen method. The chooser is opened through its
 * hook or directly, and a dialog handler reads the entries and presses the buttons, so the
 * returned number reflects what the user did. Storing is tested apart from the dialog, with a
 * scripted return code whose effect is read from beeps and the status line.
 */
#include "ownersfixture.h"

#include "frmAdferd.h"
#include "pointer.h"
#include "vbcombo.h"
#include "vbcontrols.h"

namespace {

class FrmAdferdTest : public OwnersTest {};

TEST_F(FrmAdferdTest, EntriesByKindAndStoredMethod) {
    struct Case {
        const char* teg;
        const char* adferd;
        QStringList entries;
        int chosen;   // -1 none
        int val;      // after confirming
    };
    // The result is not simply the list index plus one: under "L", index 2 gives 3 for "S" but 5
    // for "M", as the third entry differs with the stored method.
    const Case cases[] = {
        {"L", "S", {"Skiptiflatarmáli", "Rúmmáli", "Skiptitölu"}, 2, 3},
        {"L", "R", {"Skiptiflatarmáli", "Rúmmáli"}, 1, 2},
        {"L", "M", {"Skiptiflatarmáli", "Rúmmáli", "Markaðsaðferð"}, 2, 5},
        {"L", "", {"Skiptiflatarmáli", "Rúmmáli"}, -1, 0},
        {"M", "F", {"Handskipt", "Endurreikna"}, 1, 2},
        {"M", "H", {"Handskipt", "Endurreikna"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.teg) + c.adferd);
        boxes.clear();
        QStringList entries;
        // Starts at -2 because -1 is a real result, meaning no entry is chosen; -2 at the end
        // would show that the handler never ran.
        int chosen = -2;
        boxes.onDialog(QStringLiteral("frmAdferd"), [&](QDialog& d) {
            auto& f = static_cast<owners::frmAdferd&>(d);
            for (int i = 0; i < f.cobAdferd->ListCount(); ++i) entries << f.cobAdferd->itemText(i);
            chosen = f.cobAdferd->ListIndex();
            EXPECT_EQ(f.lblskilabod->Caption(), "Spurning");
            pointer::clickButton(f.cmdStadfesta);
            // With nothing chosen, confirming only brings the message box and the dialog stays up,
            // so Cancel is needed to end it and yields 0.
            if (chosen < 0) pointer::clickButton(f.CancelButton);
        });
        EXPECT_EQ(core::propertyHooks().frmAdferd(QString::fromUtf8(c.teg), QString::fromUtf8(c.adferd),
                                                  QStringLiteral("Spurning")),
                  c.val);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(chosen, c.chosen);
        if (c.chosen < 0) { EXPECT_EQ(boxes.texts(), QStringList{"Engin aðferð valin!"}); }
    }
}

// An empty caption is passed here, and the result is 0 whatever method was stored.
TEST_F(FrmAdferdTest, CancelGivesNothing) {
    boxes.onDialog(QStringLiteral("frmAdferd"), [](QDialog& d) {
        pointer::clickButton(static_cast<owners::frmAdferd&>(d).CancelButton);
    });
    EXPECT_EQ(owners::veljaAdferd(QStringLiteral("L"), QStringLiteral("F"), QString()), 0);
}

TEST_F(FrmAdferdTest, StoringTheMethodExplainsEveryRefusalButCodeTen) {
    // status message 105 puts the return code on the status line
    const QString explained = QStringLiteral("Tókst ekki að uppfæra færslu, sqlvilla: ");
    struct Case { long code; bool beep; bool explained; };
    // Code 0 is silent, 10 beeps without an explanation, and 7 and 11 do both.
    for (const Case& c : {Case{0, false, false}, Case{10, true, false}, Case{7, true, true}, Case{11, true, true}}) {
        SCOPED_TRACE(c.code);
        boxes.clear();
        // The status history grows across the cases, so only lines added after this point are
        // counted for the current code.
        const qsizetype before = status.history().size();
        peer().expect(322, "123456;F;", 0).replyCode(c.code);
        // The key is passed with spaces around it, while the scripted request holds it trimmed.
        core::propertyHooks().SkraSkiptiadferd(QStringLiteral(" 123456 "), QStringLiteral("F"));
        EXPECT_EQ(boxes.beeps() > 0, c.beep);
        const QStringList shown = status.history().mid(before).filter(explained);
        EXPECT_EQ(shown.size(), c.explained ? 1 : 0) << status.history().join("|").toStdString();
        if (c.explained) {
            EXPECT_EQ(shown.first().mid(explained.size()).trimmed(), QString::number(c.code));
        }
    }
    EXPECT_EQ(link.problems(), "");
}

}  // namespace
