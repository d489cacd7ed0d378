/*
 * Drives the messages window by clicking its buttons while a scripted peer answers in place of the
 * server. Each request is announced with its reply before the click that sends it, because the
 * results are checked straight after the click. The window has a reading and a writing mode, and
 * butHreinsa switches between them.
 */
#include "frmSkilabod.h"

#include "fpedit.h"
#include "pointer.h"
#include "qtprint.h"
#include "session.h"
#include "testlink.h"
#include "vbcontrols.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

struct MessagesWindowTest : ClientTest {
    // The user number and name are set before the form is made; they come back as the first field
    // of the requests, "5;..." when reading and "anna;..." when sending.
    void SetUp() override {
        ClientTest::SetUp();
        core::session().gNotandaNr = 5;
        core::session().gNotandi = QStringLiteral("anna");
        form = new core::frmSkilabod;
        form->Load();
    }
    // The form pointer becomes null when the window is deleted, so a test may close the window
    // itself.
    void TearDown() override {
        if (form) form->Unload();
        QCoreApplication::processEvents();
        ClientTest::TearDown();
    }

    QPointer<core::frmSkilabod> form;
};

TEST_F(MessagesWindowTest, PagingThroughTheMessages) {
    EXPECT_EQ(form->Caption(), "Skilaboð");
    EXPECT_EQ(form->labNr->Caption(), "0");
    EXPECT_EQ(form->labGildir->Caption(), "Engin skilaboð");

    // The second field sent is the number shown in labNr: 0 asks for the first message and 1 for
    // the one after it. The blanks around the text in the reply are trimmed before it is shown.
    peer().expect(245, "5;0;U;", 1).replyOk().record("0;  Lokað á föstudag  ;1.12.2026;31.12.2026;");
    pointer::clickButton(form->Command1);
    EXPECT_EQ(form->labNr->Caption(), "1");
    EXPECT_EQ(form->fpText1->Text(), "Lokað á föstudag");
    EXPECT_EQ(form->labGildir->Caption(), "1.12.2026 - 31.12.2026");
    EXPECT_TRUE(form->isVisible());

    // A record starting with 5 instead of 0 and without text means there are no more messages;
    // labNr goes back to 0, so the next click begins again.
    peer().expect(245, "5;1;U;", 1).replyOk().record("5;;;;");
    pointer::clickButton(form->Command1);
    EXPECT_EQ(form->labNr->Caption(), "0");
    EXPECT_EQ(status.message(), "Ekki fleiri skilaboð");
    EXPECT_EQ(boxes.beeps(), 2);
    EXPECT_EQ(form->fpText1->Text(), "Lokað á föstudag");   // the last message stays

    peer().expect(245, "5;0;U;", 1).replyOk().record("0;Annað;1.1.2027;2.1.2027;");
    pointer::clickButton(form->Command1);
    EXPECT_EQ(form->labNr->Caption(), "1");
    peer().expect(245, "5;1;U;", 1).replyCode(100);
    pointer::clickButton(form->Command1);
    EXPECT_EQ(form->labNr->Caption(), "0");   // no such message: from the first again
    EXPECT_EQ(form->fpText1->Text(), "Annað");
}

TEST_F(MessagesWindowTest, HreinsaSwitchesBetweenReadingAndWriting) {
    form->fpText1->setText(QStringLiteral("lesið"));
    EXPECT_FALSE(adapters::Enabled(form->butSenda));
    EXPECT_EQ(form->fpText1->ControlType(), 1);
    pointer::clickButton(form->butHreinsa);
    EXPECT_EQ(form->fpText1->Text(), "");
    EXPECT_EQ(form->fpText1->ControlType(), 0);
    EXPECT_TRUE(adapters::Enabled(form->butSenda));
    EXPECT_FALSE(adapters::Enabled(form->Command1));
    form->fpText1->setText(QStringLiteral("skrifað"));
    pointer::clickButton(form->butHreinsa);
    // The text is emptied on the way back as well, so what was typed is not kept as if it had been
    // read.
    EXPECT_EQ(form->fpText1->Text(), "");
    EXPECT_EQ(form->fpText1->ControlType(), 1);
    EXPECT_FALSE(adapters::Enabled(form->butSenda));
    EXPECT_TRUE(adapters::Enabled(form->Command1));
}

TEST_F(MessagesWindowTest, SendingTheTypedMessage) {
    pointer::clickButton(form->butHreinsa);
    form->fpText1->setText(QStringLiteral("  Hæ; má ég; fá  "));
    // A semicolon separates the fields of the request, so those typed in the text are replaced:
    // here the first becomes a blank, giving two in a row, and the second a comma.
    peer().expect(248, "anna;Hæ  má ég, fá;", 0).replyOk();
    pointer::clickButton(form->butSenda);
    EXPECT_EQ(status.message(), "Póstur sendur");
    EXPECT_FALSE(adapters::Enabled(form->butSenda));   // back to reading
    EXPECT_EQ(form->fpText1->Text(), "");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(MessagesWindowTest, TheUserNameEndsAtAZeroCharacter) {
    EXPECT_EQ(core::skilabodatexti(QStringLiteral("anna") + QChar(0) + QStringLiteral("rusl"), QStringLiteral("x")),
              "anna;x;");
    EXPECT_EQ(core::skilabodatexti(QStringLiteral("anna"), QStringLiteral(" a;b;c ")), "anna;a b,c;");
}

TEST_F(MessagesWindowTest, ABrokenLinkShowsTheConnectorsTextAndKeepsTheMessage) {
    pointer::clickButton(form->butHreinsa);
    form->fpText1->setText(QStringLiteral("halló"));
    link.close();
    core::session().gTengi = 3;   // a handle the connector no longer knows
    pointer::clickButton(form->butSenda);
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes()[0].style, 64);
    EXPECT_FALSE(boxes.boxes()[0].text.isEmpty());
    EXPECT_EQ(boxes.boxes()[0].text, core::session().gBodTexti);
    EXPECT_EQ(boxes.beeps(), 1);
    // After a failed send the window stays in writing mode with its text, so the clerk can send it
    // again.
    EXPECT_EQ(form->fpText1->Text(), "halló");
    EXPECT_TRUE(adapters::Enabled(form->butSenda));
}

TEST_F(MessagesWindowTest, TilbakaUnloadsTheWindow) {
    pointer::clickButton(form->butTilbaka);
    // Passes both when the form is already deleted and the pointer null, and when it still exists
    // but is unloaded.
    EXPECT_FALSE(form && form->isLoaded());
}

}  // namespace
