/*
 * Lists a parcel's declarations with checkboxes and sends one mark request for each ticked row.
 * SaekjaESK fills the list, and cmdStadfesta_Click calls it again after marking; m_stadfest tells
 * the two fills apart, so the first opens the modal window and a later one only refreshes it, or
 * unloads the form when the list has become empty.
 */
#include "frmAfgrESK.h"

#include "beidni.h"
#include "bodbox.h"
#include "keyedlistview.h"
#include "requesttext.h"
#include "session.h"
#include "skilabod.h"
#include "textroutines.h"
#include "twips.h"
#include "vbcompat.h"
#include "vbcontrols.h"
#include "vberror.h"

namespace owners {

using namespace adapters;

namespace {

constexpr int kDeclarations = 881;
constexpr int kMarkDeclaration = 880;
constexpr int kNotFound = 100;

}  // namespace

frmAfgrESK* frmAfgrESK::instance() { return globalForm<frmAfgrESK>().get(); }
frmAfgrESK* frmAfgrESK::ifLoaded() { return globalForm<frmAfgrESK>().ifLoaded(); }

frmAfgrESK::frmAfgrESK(QWidget* parent) : VbForm(QStringLiteral("frmAfgrESK"), parent) {
    setCaption(QStringLiteral("Eignaskiptayfirlýsingar sem verið er að vinna"));
    Label1 = named(new VbLabel(QStringLiteral("Hakið við .þær sem verið er að afgreiða"), this), QStringLiteral("Label1"));
    LstEsk = named(new KeyedListView(this), QStringLiteral("LstEsk"));
    LstEsk->setCheckboxes(true);
    LstEsk->columnHeaders().Add(QStringLiteral("Skjalnúmer"), 2000);
    LstEsk->columnHeaders().Add(QStringLiteral("Skráður fj."), 1500, 1);
    cmdStadfesta = named(new VbButton(QStringLiteral("Staðfesta"), this), QStringLiteral("cmdStadfesta"));
    setToolTipText(cmdStadfesta,
                   QStringLiteral("Staðfestir þá ákvörðun að taka út þær tilkynningar sem hafa verið afhakaðar"));
    cmdTilBaka = named(new VbButton(QStringLiteral("Til baka"), this), QStringLiteral("cmdTilBaka"));
    setToolTipText(cmdTilBaka, QStringLiteral("Lokar myndinni"));
    cmdTilBaka->setCancel(true);
    Move(Label1, 120, 120, 4000, 285);
    Move(LstEsk, 120, 480, 4000, 2400);
    for (VbButton* b : {cmdStadfesta, cmdTilBaka}) {
        setWidth(b, 1200);
        setHeight(b, 375);
    }
    resize(twipsToPixels(4620, this), twipsToPixels(3800, this));
    connect(cmdStadfesta, &VbButton::Click, this, [this] { vb::handler([&] { cmdStadfesta_Click(); }); });
    connect(cmdTilBaka, &VbButton::Click, this, [this] { vb::handler([&] { cmdTilBaka_Click(); }); });
    connect(LstEsk, &KeyedListView::ItemCheck, this,
            [this](ListItem* i) { vb::handler([&] { LstEsk_ItemCheck(i); }); });
}

// Resets the state that separates a first fill from a refill; the confirm button stays off until a
// checkbox is touched.
void frmAfgrESK::Form_Load() {
    m_stadfest = false;
    cmdStadfesta->setEnabled(false);
}

void frmAfgrESK::Form_Resize() {
    const int w = ScaleWidth(), h = ScaleHeight();
    // A very small window gives negative sizes, which are skipped so that the control keeps its
    // last value: a width of 400 would make the list -100 wide.
    auto set = [](QWidget* c, void (*f)(QWidget*, int), int v) {
        if (v >= 0) f(c, v);
    };
    set(LstEsk, &adapters::setWidth, w - 500);
    const int buttonsTop = h - Height(cmdStadfesta) - 600;
    // the list ends a little above the buttons, which stand below it, not on it
    set(LstEsk, &adapters::setHeight, buttonsTop - 120 - Top(LstEsk));
    for (VbButton* b : {cmdStadfesta, cmdTilBaka}) set(b, &adapters::setTop, h - Height(b) - 600);
    set(cmdTilBaka, &adapters::setLeft, w - (500 + Width(cmdTilBaka)));
    set(cmdStadfesta, &adapters::setLeft, Left(cmdTilBaka) - 100 - Width(cmdStadfesta));
}

void frmAfgrESK::SaekjaESK(const QString& landnr) {
    vb::Steps steps([](const vb::Error& e) {
        core::BirtaBodBox(e.description, 16, QStringLiteral("Villa sækja eignaskipayfirlýsingar"));
    });
    steps.run([&] {
        LstEsk->listItems().Clear();
        m_landnr = landnr;
        ListItem* velja = nullptr;
        const int svar = core::SendaBeidni(kDeclarations, core::RequestText{core::raw(landnr)}, core::session().gBeidniFlagg);
        // Code 100 counts as an empty list, not as a failure, so it shows no message.
        if (svar != 0 && svar != kNotFound) core::SynaSkilabod(105);
        if (svar == 0) {
            QString rec;
            while (core::getRec(rec, 256) == 0 && !rec.isEmpty()) {
                const QString nr = core::SaekjaSvid(rec, 1);
                ListItem* i = LstEsk->listItems().Add(0, QStringLiteral("K") + nr, nr);
                i->setSubItems(1, core::SaekjaSvid(rec, 3));
                // The first row whose field 3 is a number above zero is selected when the window
                // opens. The numeric test comes first because CDbl fails on text that is not a
                // number.
                if (!velja && vb::IsNumeric(core::SaekjaSvid(rec, 3)) && vb::CDbl(core::SaekjaSvid(rec, 3)) > 0)
                    velja = i;
            }
        }
        const int n = LstEsk->listItems().Count();
        // Show(1) is modal, so the first call returns only after the window closes, and the refill
        // after confirming runs nested inside it. An empty first fill neither shows nor unloads
        // the form.
        if (n > 0 && !m_stadfest) {
            if (velja) LstEsk->setSelectedItem(velja);
            Show(1);
        } else if (n == 0 && m_stadfest) {
            Unload();
        }
    });
}

void frmAfgrESK::cmdStadfesta_Click() {
    bool merkt = false;
    // A row that fails gives its own message and the loop goes on, so some marks may be stored and
    // others not.
    for (int i = 1; i <= LstEsk->listItems().Count(); ++i) {
        ListItem* item = LstEsk->listItems().Item(i);
        if (!item->Checked()) continue;
        merkt = true;
        // The key is K and the document number; mid(5) drops the K and four more characters, so
        // K20051234 sends 1234.
        const QString lykill = item->Key();
        // a document number under four characters leaves nothing to mark
        const bool haegt = lykill.size() >= 5;
        if (!haegt || core::SendaBeidni(kMarkDeclaration, core::RequestText{core::raw(m_landnr), core::raw(lykill.mid(5))},
                                        core::session().gBeidniFlagg) != 0)
            core::BirtaBodBox(QStringLiteral("Tókst ekki að merkja færslu"), 0);
    }
    // Set before the refill, which would otherwise open the modal window a second time.
    m_stadfest = true;
    if (merkt) SaekjaESK(m_landnr);
}

void frmAfgrESK::cmdTilBaka_Click() { Unload(); }

// Clearing a tick enables the button too; confirming with nothing ticked then sends no request and
// leaves the list as it is.
void frmAfgrESK::LstEsk_ItemCheck(ListItem*) { cmdStadfesta->setEnabled(true); }

}  // namespace owners
