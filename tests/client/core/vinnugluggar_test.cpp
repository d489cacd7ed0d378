/*
 * Tests which windows `LokaVinnugluggum` closes on behalf of the window passed to it. When that
 * window is tagged "g" and the session's `gGrunnur` is 1, loaded windows tagged "vg" are unloaded,
 * except the main window and those that refuse. The tests load forms with chosen tags, set the
 * database number, make the call and compare the names still loaded. Because that list is compared
 * in full, a window wrongly closed or wrongly kept fails the test.
 */
#include "vinnugluggar.h"

#include "frmBstig.h"
#include "frmNotk.h"
#include "frmVilla.h"
#include "ist120.h"
#include "mainframe.h"
#include "mdiframe.h"
#include "messagesinkrecorder.h"
#include "qtprint.h"
#include "session.h"
#include "vbform.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A work window that may refuse to close.
class TaggedForm : public adapters::VbForm {
public:
    // Loading is what puts the form in `Forms()`, where both the code under test and the teardown
    // find it.
    TaggedForm(const QString& name, const QString& tag, bool refuse = false)
        : adapters::VbForm(name), m_refuse(refuse) {
        setTag(tag);
        Load();
    }
    // A non-zero `Cancel` stops the unload, which is how a window refuses to close.
    void Form_QueryUnload(int& Cancel, int) override { Cancel = m_refuse ? 1 : 0; }

private:
    bool m_refuse;
};

struct WorkWindowsTest : ::testing::Test {
    void SetUp() override { core::session() = {}; }
    void TearDown() override {
        // The tests create forms with `new` and do not delete them, so whatever is still loaded is
        // deleted here, before the session is reset for the next test.
        for (adapters::VbForm* f : adapters::Forms()) {
            if (auto* t = dynamic_cast<TaggedForm*>(f)) t->setTag({});
            delete f;
        }
        QCoreApplication::processEvents();
        core::session() = {};
    }
    // Returns a `QPointer`, which turns null if the window is deleted, so a test never holds a
    // dangling pointer to a form that was closed.
    QPointer<adapters::VbForm> form(const QString& name, const QString& tag, bool refuse = false) {
        return new TaggedForm(name, tag, refuse);
    }
    static QStringList loadedNames() {
        QStringList out;
        for (adapters::VbForm* f : adapters::Forms()) out << f->Name();
        return out;
    }
};

TEST_F(WorkWindowsTest, AGWindowInTheWorkDatabaseClosesTheVgWindows) {
    auto* main = new adapters::MdiFrame(QStringLiteral("Mat"));
    main->setTag(QStringLiteral("vg"));   // the main window stays whatever its tag
    main->Load();
    form(QStringLiteral("frmVMhl"), QStringLiteral("vg"));
    form(QStringLiteral("frmBodBox"), QString());
    form(QStringLiteral("frmTengi"), QStringLiteral("vg"));
    // The tag must match exactly: "vgx" starts with "vg" but stays open, as does the form with an
    // empty tag.
    form(QStringLiteral("frmOther"), QStringLiteral("vgx"));
    auto leit = form(QStringLiteral("frmLeit"), QStringLiteral("g"));
    core::session().gGrunnur = 1;

    core::LokaVinnugluggum(*leit);
    EXPECT_EQ(loadedNames(), (QStringList{"Mat", "frmBodBox", "frmOther", "frmLeit"}));
}

TEST_F(WorkWindowsTest, NothingClosesOutsideTheRule) {
    form(QStringLiteral("frmVMhl"), QStringLiteral("vg"));
    struct Case { const char* name; const char* tag; int grunnur; };
    // Each case breaks one condition: the database number, a tag that is empty, or a tag other
    // than "g". The same "vg" window must survive all three rounds.
    const Case cases[] = {
        {"the valuation database", "g", 0},
        {"an empty tag", "", 1},
        {"a tag of another letter", "vg", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto caller = form(QStringLiteral("frmCaller"), QString::fromUtf8(c.tag));
        core::session().gGrunnur = c.grunnur;
        core::LokaVinnugluggum(*caller);
        EXPECT_TRUE(loadedNames().contains("frmVMhl"));
    }
}

TEST_F(WorkWindowsTest, TheCoreWorkWindowsCloseBesideTheRegisterView) {
    MessageSinkRecorder boxes;
    auto* main = new adapters::MdiFrame(QStringLiteral("Mat"));
    main->Load();
    core::setMainFrame(main);   // the pickers centre on it
    // These windows set the tag "vg" themselves, so the rule covers them without the test's help.
    const QList<adapters::VbForm*> work = {core::frmBstig::instance(), core::frmist120::instance(), core::villulisti(),
                                           core::frmNotk::instance()};
    for (adapters::VbForm* f : work) {
        SCOPED_TRACE(f->Name().toStdString());
        EXPECT_EQ(f->Tag(), "vg");
    }
    auto leit = form(QStringLiteral("frmLeit"), QStringLiteral("g"));

    // The same call is made first with database 0, where all stay, so the closing further down can
    // only come from the change of `gGrunnur`.
    core::session().gGrunnur = 0;
    core::LokaVinnugluggum(*leit);
    EXPECT_EQ(loadedNames(), (QStringList{"Mat", "frmBstig", "frmist120", "frmVilla", "frmNotk", "frmLeit"}));

    core::session().gGrunnur = 1;
    core::LokaVinnugluggum(*leit);
    EXPECT_EQ(loadedNames(), (QStringList{"Mat", "frmLeit"}));
    // The windows' own accessors must agree that nothing is loaded; otherwise later code could
    // reach a closed window through them.
    EXPECT_EQ(core::frmBstig::ifLoaded(), nullptr);
    EXPECT_EQ(core::frmist120::ifLoaded(), nullptr);
    EXPECT_FALSE(core::villulistiLoaded());
    EXPECT_EQ(core::frmNotk::ifLoaded(), nullptr);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST_F(WorkWindowsTest, AWindowThatRefusesIsPassedOver) {
    form(QStringLiteral("frmA"), QStringLiteral("vg"));
    // The refusing window stands between two that close, which shows that the walk goes on after a
    // refusal.
    form(QStringLiteral("frmStays"), QStringLiteral("vg"), true);
    form(QStringLiteral("frmB"), QStringLiteral("vg"));
    auto leit = form(QStringLiteral("frmVLand"), QStringLiteral("g"));
    core::session().gGrunnur = 1;
    core::LokaVinnugluggum(*leit);
    EXPECT_EQ(loadedNames(), (QStringList{"frmStays", "frmVLand"}));
}

}  // namespace
