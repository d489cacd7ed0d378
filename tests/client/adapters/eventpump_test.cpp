// The event pump: inside a reply it lets the program's own events through and keeps the user's
// input, in its order, until the reply has been read.
#include "vbscreen.h"
#include "widgettest.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace adapters;

namespace {

struct EventPumpTest : WidgetTest {
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        for (QPushButton** b : {&first, &second}) {
            *b = new QPushButton(QStringLiteral("x"), &window);
            layout->addWidget(*b);
            QObject::connect(*b, &QPushButton::clicked, [this, b] { clicks << (*b == first ? 1 : 2); });
        }
        showActive(&window);
    }
    // Both buttons pressed by the user at the pump's first round.
    void pressBothAtThePump() {
        QTimer::singleShot(0, &window, [this] {
            QTest::mouseClick(first, Qt::LeftButton);
            QTest::mouseClick(second, Qt::LeftButton);
            clicksDuring = clicks.size();
        });
    }
    QWidget window;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    QList<int> clicks;
    qsizetype clicksDuring = -1;
};

TEST_F(EventPumpTest, OutsideAReplyTheInputIsHandledAtOnce) {
    pressBothAtThePump();
    doEvents();
    EXPECT_EQ(clicksDuring, 2);
    EXPECT_EQ(clicks, (QList<int>{1, 2}));
}

TEST_F(EventPumpTest, InsideAReplyTheInputWaitsAndKeepsItsOrder) {
    {
        ReplyBeingRead reading;
        EXPECT_TRUE(replyBeingRead());
        pressBothAtThePump();
        doEvents();
        EXPECT_EQ(clicksDuring, 0);
        {
            ReplyBeingRead nested;   // an inner reader's end releases nothing
        }
        doEvents();
        EXPECT_TRUE(clicks.isEmpty());
    }
    EXPECT_FALSE(replyBeingRead());
    EXPECT_TRUE(clicks.isEmpty()) << "delivered from the event loop, not from the reader's own code";
    settle();
    EXPECT_EQ(clicks, (QList<int>{1, 2}));
}

TEST_F(EventPumpTest, ACallPutOffDuringAReplyRunsAfterIt) {
    int calls = 0;
    afterReply([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    {
        ReplyBeingRead reading;
        afterReply([&] { ++calls; });
        doEvents();
        EXPECT_EQ(calls, 1);
    }
    settle();
    EXPECT_EQ(calls, 2);
}

// A box that opens inside a reply (from a timer's tick) is the user's to answer: its keys reach it.
TEST_F(EventPumpTest, ABoxOpenedInsideAReplyTakesItsOwnKeys) {
    QDialog box(&window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
    int result = -1;
    {
        ReplyBeingRead reading;
        // the user's Enter once the box stands
        QTimer enter;
        enter.setSingleShot(true);
        QObject::connect(&enter, &QTimer::timeout, &box, [&] {
            QTest::keyClick(&box, Qt::Key_Return);
            if (box.isVisible()) box.hide();   // the key was held: end the wait, so the test can say so
        });
        QTimer::singleShot(0, &window, [&] {
            enter.start(0);
            result = box.exec();
        });
        doEvents();
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(clicks.isEmpty());
    }
}

}  // namespace
