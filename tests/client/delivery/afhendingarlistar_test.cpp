/*
 * Drives three delivery calls against a scripted register peer and checks what each returns and
 * which boxes or dialogs it raises. Every test queues the expected request with its reply, and any
 * box answers, before making the call, since the call consumes them as it runs. Reply code 100
 * recurs as the answer that carries no records, and each call handles it without a box, except
 * when a deletion gets it.
 */
#include "afhendingarlistar.h"

#include "frmVillulisti.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcombo.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class AfhendingarlistarTest : public ClientTest {
protected:
    void TearDown() override {
        // Objects released with deleteLater are destroyed here, while the fixture's members and
        // the base set-up still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }
    StandInMainWindow main;
};

TEST_F(AfhendingarlistarTest, ErrorLinesStopWarningsAskOnce) {
    QString listi = QStringLiteral("999");
    peer().expect(463, "123456;999;", 0).replyCode(100);
    EXPECT_TRUE(delivery::FaVillulista(QStringLiteral("123456"), listi));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    peer().expect(463, "123456;999;", 0).replyCode(-201);
    EXPECT_FALSE(delivery::FaVillulista(QStringLiteral("123456"), listi));

    boxes.clear();   // the request layer's own report of the refusal
    // The K text leads the box although its line arrives second, and both lines share one box.
    peer().expect(463, "123456;999;", 0).list({"A;x;Stærð vantar;", "K;x;Athugið;"});
    EXPECT_TRUE(delivery::FaVillulista(QStringLiteral("123456"), listi));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().title, "ATH");
    EXPECT_EQ(boxes.boxes().first().style, 64);
    EXPECT_EQ(boxes.boxes().first().text, "Athugið\nStærð vantar\n");

    boxes.clear();
    QStringList listed;
    QString caption;
    // Caption and rows are copied while the dialog is alive; reject() then ends it so the call can
    // return.
    boxes.onDialog(QStringLiteral("frmVillulisti"), [&](QDialog& d) {
        auto& f = static_cast<core::frmVillulisti&>(d);
        caption = f.Caption();
        for (int i = 0; i < f.lstVillur->count(); ++i) listed << f.lstVillur->item(i)->text();
        d.reject();
    });
    // Only the V lines reach the dialog: of V1, K3 and V2, it lists V1 and V2.
    peer().expect(463, "123456;888;", 0).list({"V;x;V1;", "A;x;K3;", "V;x;V2;"});
    listi = QStringLiteral("888");
    EXPECT_FALSE(delivery::FaVillulista(QStringLiteral("123456"), listi));
    EXPECT_EQ(caption, "Villur á L123456");
    EXPECT_EQ(listed, (QStringList{"V1", "V2"}));
    EXPECT_TRUE(boxes.boxes().isEmpty());

    // An empty listing returns false, whereas code 100 above returned true.
    peer().expect(463, "123456;999;", 0).list({});
    listi = QStringLiteral("999");
    EXPECT_FALSE(delivery::FaVillulista(QStringLiteral("123456"), listi));
}

TEST_F(AfhendingarlistarTest, TheStoredNote) {
    // Padding around the stored note is trimmed off.
    peer().expect(762, "123456;", 1).replyOk().record("  Breytt skráning  ");
    EXPECT_EQ(delivery::FaAthugasemdLandeignar(QStringLiteral("123456")), "Breytt skráning");
    peer().expect(762, "123456;", 1).replyCode(100);
    EXPECT_EQ(delivery::FaAthugasemdLandeignar(QStringLiteral("123456")), "");
}

TEST_F(AfhendingarlistarTest, EachOpenNoticeIsAskedAndDeletedOnYes) {
    peer().expect(427, "123456;", 0).list({"Jón;Nýtt stig;MAT;", "Anna;Stig 4;BYG;", "Gunnar;Annað;XYZ;"});
    // Yes, No, Yes (6, 7, 6) in notice order, so 426 goes out for Jón and Gunnar but not for Anna.
    boxes.answer(6);
    boxes.answer(7);
    boxes.answer(6);
    peer().expect(426, "123456;MAT;Jón;", 0).replyOk();
    peer().expect(426, "123456;XYZ;Gunnar;", 0).replyCode(100);
    delivery::AfgreidaTilkynningar(QStringLiteral("123456"));
    const QStringList texts = boxes.texts();
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts[0], "Jón Beiðni um nýtt matsstig:  Nýtt stig");
    // 260 is 4 + 256: Yes/No buttons with No as the default.
    EXPECT_EQ(boxes.boxes()[0].style, 260);
    EXPECT_EQ(boxes.boxes()[0].title, "Er búið að afgreiða þessa beiðni");
    EXPECT_EQ(texts[1], "Anna Breytt byggingarstig:  Stig 4");
    EXPECT_EQ(texts[2], "Gunnar  Annað");
    EXPECT_EQ(texts.last(), "Ekki tókst að eyða tilkynningu XYZ frá Gunnar fyrir landeign nr 123456");

    boxes.clear();
    peer().expect(427, "123456;", 0).replyCode(100);
    delivery::AfgreidaTilkynningar(QStringLiteral("123456"));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

}  // namespace
