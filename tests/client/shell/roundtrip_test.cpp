// Every window that loads a register record and stores it: opened on a record of the register whose fields
// hold decimals, dates, codes and texts, every field passed by Tab with nothing typed, then stored by the
// window's store button. The store carries each field as the load gave it, in the store's own form, and
// the fields a leave or entry step computes carry what that step makes of the loaded values.
#include "fixedclock.h"
#include "pointer.h"
#include "session.h"
#include "standinmainwindow.h"
#include "testlink.h"
#include "vbcombo.h"
#include "vbcontrols.h"
#include "vbform.h"
#include "vbtab.h"

#include "frmSBygg.h"
#include "hladarar.h"
#include "mathead.h"
#include "recordwindows.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A register record: its fields by their place (from 1), the others empty, each followed by ";".
std::string record(int fields, const std::map<int, std::string>& set) {
    std::vector<std::string> f(size_t(fields), "");
    for (const auto& [n, v] : set) f[size_t(n) - 1] = v;
    std::string r;
    for (const std::string& v : f) r += v + ";";
    return r;
}

// A store text from its positions (from 1), each followed by ";".
std::string storeText(int positions, const std::map<int, std::string>& set) { return record(positions, set); }

class RoundTripTest : public ClientTest {
protected:
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<adapters::VbForm*>(w); f && f->isVisible()) f->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ClientTest::TearDown();
    }

    static bool activate(adapters::VbForm* f) {
        if (!f) return false;
        f->Show();
        f->activateWindow();
        return QTest::qWaitForWindowActive(f);
    }

    // Tab pressed where the focus is until the focus comes back to where the walk began: every field of
    // the window's current page left as the user leaves it. The names of the controls passed.
    std::set<QString> passByTab(QWidget* window) {
        std::set<QString> passed;
        QWidget* start = QApplication::focusWidget();
        if (!start || !window->isAncestorOf(start)) {
            ADD_FAILURE() << "the focus is not on " << window->objectName().toStdString();
            return passed;
        }
        for (int n = 0; n < 400; ++n) {
            QWidget* at = QApplication::focusWidget();
            if (!at) break;
            passed.insert(controlName(at));
            QTest::keyClick(at, Qt::Key_Tab);
            if (QApplication::focusWidget() == start) return passed;
        }
        ADD_FAILURE() << "the Tab walk did not come round on " << window->objectName().toStdString();
        return passed;
    }
    // The control a focus widget belongs to (an edit field's editor, a combo's line).
    static QString controlName(QWidget* w) {
        for (; w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
        return {};
    }
    // The text of the last request of this number that the peer took.
    std::string sent(int nr) {
        peer().sync();
        std::string text;
        for (const talvpeer::Frame& f : peer().transcript())
            if (f.nr == nr) text = f.utf8();
        return text;
    }
    // Each control that must have been passed, not passed.
    static std::string missed(const std::set<QString>& passed, const QStringList& controls) {
        std::string out;
        for (const QString& c : controls)
            if (!passed.count(c)) out += c.toStdString() + " ";
        return out;
    }

    StandInMainWindow main;
};

// ---- the structure valuation editor

TEST_F(RoundTripTest, StructureValuation) {
    core::Session& s = core::session();
    s.gRettarSvar = 1;
    s.gBreytingarhamur = 1;
    s.gNotandaNr = 55;
    structures::records() = {};
    const std::string loaded = record(
        62, {{1, "100100"},    {2, "01"},      {3, "01.02.2024"}, {5, "01/05/1998"}, {6, "B4"},     {7, "J"},
             {8, "1998"},      {9, "1"},       {10, "0"},         {11, "3"},         {12, "1"},     {13, "8"},
             {14, "2"},        {15, "0"},      {16, "182.4"},     {17, "0"},         {18, "4.5"},   {19, "150"},
             {20, "12.5"},     {21, "0.5"},    {22, "150"},       {23, "1"},         {24, "1"},     {25, "512.3"},
             {26, "450"},      {27, "54"},     {28, "2.6"},       {29, "140"},       {30, "2"},     {31, "02/03/2023"},
             {32, "7"},        {33, "E"},      {34, "1"},         {35, "1"},         {36, "A"},     {37, "1"},
             {38, "1"},        {39, "1"},      {40, "A"},         {41, "0"},         {42, "1"},     {43, "3"},
             {47, "0"},        {48, "01/01/2024"}, {49, "H"},     {50, "2"},         {51, "0"},     {52, "11"},
             {53, "7"},        {54, "1.05"},   {55, "41000.5"},   {56, "39000"},     {57, "Íbúðarhús"},
             {60, "01/01/2024"}, {61, "1"},    {62, "L100100"}});
    peer().expect(290, "100100;01;", 1).replyOk().record(loaded);
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;", "8;Timbur;"});
    peer().expect(315, "BYGGEFNI;", 40).list({"1;Steinsteypa;", "8;Timbur;"});
    peer().expect(315, "BSTIG2;", 40).list({"B2;Fokhelt;", "B4;Fullgert;"});
    peer().expect(315, "TBSTIG;", 40).list({"1;Matsstig;"});
    peer().expect(594, "100100;01;", 1).replyOk().record("0");
    structures::FaByggingarmatshluta(QStringLiteral("100100"), QStringLiteral("01"), 422);
    structures::frmSBygg* f = structures::frmSBygg::ifLoaded();
    ASSERT_TRUE(activate(f));

    std::set<QString> passed;
    for (int page = 0; page < 3; ++page) {
        pointer::clickTab(*f->tabBygg, page);
        passed.merge(passByTab(f));
    }
    EXPECT_EQ(missed(passed, {"cmbAfst", "cmbEfnu", "cmbEfnb", "cmbTskod", "cmbflk1", "txtIFjhaed", "txtIFjkjal",
                              "txtIFjser", "txtIFjib", "txtPByggar", "cmbBstig", "datBdags", "chkBsaga", "txtFBrm2",
                              "txtFKjalm2", "txtFSvalm2", "txtFSerm2", "txtFSamm2", "txtFSamflm", "txtFSkflm",
                              "txtFBrm3", "txtFSerm3", "txtFUmmal", "txtFMhaed", "datDags", "txtISheimd", "cmbThak_g",
                              "cmbThak_a", "cmbUpph_v", "cmbUpph_k", "cmbUtv_g", "cmbUtv_a", "cmbUtv_f", "txtILyfta",
                              "txtIArinn", "txtIFlokk", "cmbTegmat", "cmbModel", "cmbAfskr", "txtIAfskar",
                              "txtIMmadur", "txtFLeidr", "txtFEst", "txtFAest", "datMdags", "cmbEinkun", "cmbFlk2"}),
              "");

    peer().expectMatch(422, ".*", 0).replyOk();
    pointer::clickButton(f->butBreyta);
    // Decimals left get their first point turned into a comma, but for the volumes, the EST amount (trimmed)
    // and the shared floor area and AEST amount (as they are); the outer walls are the circumference times
    // the mean height; the depreciation year, 0, takes the building year on entry; the dates carry the
    // user's separator from the load, the assessment stage's date as the register wrote it; the user
    // stands as inspector and assessor.
    EXPECT_EQ(sent(422), storeText(57, {{1, "100100"},     {2, "01"},      {3, " "},        {4, "01/01/2024"},
                                        {5, "1"},          {6, "01.05.1998"}, {7, "B4"},    {8, "J"},
                                        {9, "1998"},       {10, "1"},      {11, "0"},       {12, "3"},
                                        {13, "1"},         {14, "8"},      {15, "2"},       {16, "0"},
                                        {17, "182,4"},     {18, "0"},      {19, "4,5"},     {20, "150"},
                                        {21, "12,5"},      {22, "0.5"},    {23, "150"},     {24, "1"},
                                        {25, "1"},         {26, "512.3"},  {27, "450"},     {28, "54"},
                                        {29, "2,6"},       {30, "140.4"},  {31, "2"},       {32, "02.03.2023"},
                                        {33, "55"},        {34, "E"},      {35, "1"},       {36, "1"},
                                        {37, "A"},         {38, "1"},      {39, "1"},       {40, "1"},
                                        {41, "A"},         {42, "0"},      {43, "1"},       {44, "3"},
                                        {48, "0"},         {49, "01.01.2024"}, {50, "H"},   {51, "2"},
                                        {52, "1998"},      {53, "11"},     {54, "55"},      {55, "1,05"},
                                        {56, "41000.5"},   {57, "39000"}}));
    EXPECT_EQ(status.message(), "Færsla uppfærð");
}

}  // namespace
