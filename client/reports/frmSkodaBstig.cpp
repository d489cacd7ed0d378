/*
 * Asks the server for structures in a range of building years, by construction stage, assessment
 * stage and kind of housing, and sends the reply to the preview or to a workbook. Both buttons
 * take the same path: saekja sends the request, then the click handler reads records until getRec
 * returns something other than zero. A true result from saekja leaves the hourglass on and a reply
 * waiting, so the handler has to read that reply and hide the hourglass itself. The search buttons
 * are disabled in the meantime, because the loops let window events through.
 */
#include "frmSkodaBstig.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "clock.h"
#include "controlfactory.h"
#include "formroutines.h"
#include "fpedit.h"
#include "kodalistar.h"
#include "listar.h"
#include "reportdocument.h"
#include "session.h"
#include "skyrslur.h"
#include "textroutines.h"
#include "twips.h"
#include "uppflettingar.h"
#include "vbcombo.h"
#include "vbcontrol.h"
#include "vbcontrols.h"
#include "vbscreen.h"
#include "vberror.h"
#include "workbookwriter.h"

#include <QPointer>

namespace reports {

namespace {

const QString kNothing = QStringLiteral("Ekkert fannst sem passaði við þessi skilyrði");

// Gives the part before the first colon, trimmed, so "5: abc" is sent as "5". An empty box is sent
// as a single space, never as an empty field.
core::Field chosenCode(const adapters::VbCombo& combo) {
    // the lists can be typed into
    const core::Field code = core::typed(core::SaekjaSvid(combo.Text(), 1, QStringLiteral(":"))).trimmed();
    return code.text().isEmpty() ? core::raw(QStringLiteral(" ")) : code;
}

adapters::FpLongInteger* yearField(QWidget* parent, const char* name) {
    auto* f = adapters::named(new adapters::FpLongInteger(parent), QString::fromLatin1(name));
    f->setMinValue(1000);
    f->setMaxValue(2100);
    return f;
}

}  // namespace

frmSkodaBstig::frmSkodaBstig(QWidget* parent) : adapters::VbForm(QStringLiteral("frmSkodaBstig"), parent) {
    using adapters::Move;
    using adapters::named;
    setCaption(QStringLiteral("Skoða stöðu byggingarstigs í VQ"));
    Label1 = named(new adapters::VbLabel(QStringLiteral("Byggingarár"), this), QStringLiteral("Label1"));
    Move(Label1, 240, 150, 1500, 285);
    Label2 = named(new adapters::VbLabel(QStringLiteral("Frá"), this), QStringLiteral("Label2"));
    Move(Label2, 240, 540, 375, 255);
    ArFra = yearField(this, "ArFra");
    Move(ArFra, 660, 480, 855, 315);
    Label3 = named(new adapters::VbLabel(QStringLiteral("Til"), this), QStringLiteral("Label3"));
    Move(Label3, 1680, 540, 375, 255);
    ArTil = yearField(this, "ArTil");
    Move(ArTil, 2100, 480, 855, 315);
    Label4 = named(new adapters::VbLabel(QStringLiteral("Byggingarstig"), this), QStringLiteral("Label4"));
    Move(Label4, 240, 930, 1500, 285);
    coBstig = named(new adapters::VbCombo(this), QStringLiteral("coBstig"));
    Move(coBstig, 240, 1230, 3135, 315);
    Label5 = named(new adapters::VbLabel(QStringLiteral("Matstig"), this), QStringLiteral("Label5"));
    Move(Label5, 240, 1620, 1500, 285);
    coMstig = named(new adapters::VbCombo(this), QStringLiteral("coMstig"));
    Move(coMstig, 240, 1920, 3135, 315);
    auto* res = named(new adapters::VbOption(QString::fromUtf8("Íbúðarhúsnæði"), this), QStringLiteral("optgerd"));
    adapters::setToolTipText(res, QStringLiteral("Hakið við hér ef prenta út lista yfir íbúðarhúsnæði"));
    Move(res, 3600, 480, 1935, 255);
    auto* com = named(new adapters::VbOption(QString::fromUtf8("Atvinnuhúsnæði"), this), QStringLiteral("optgerd"));
    adapters::setToolTipText(com, QStringLiteral("Hakið við hér ef prenta á út lista yfir atvinnuhúsnæði"));
    Move(com, 3600, 840, 1935, 255);
    // These indexes are what the rest of the form asks for: optgerd(0) is residential. Since one
    // of the two is preselected below, the code tests optgerd(0) alone and takes a no to mean
    // commercial.
    optgerd.add(res, 0);
    optgerd.add(com, 1);
    res->setValue(true);
    cmdskoda = named(new adapters::VbButton(QStringLiteral("&Skoða"), this), QStringLiteral("cmdskoda"));
    Move(cmdskoda, 240, 2520, 1215, 375);
    Cmdexcel = named(new adapters::VbButton(QStringLiteral("Excel"), this), QStringLiteral("Cmdexcel"));
    adapters::setToolTipText(Cmdexcel, QStringLiteral("Setur niðurstöðuna í excel."));
    Move(Cmdexcel, 1560, 2520, 1215, 375);
    cmdTilBaka = named(new adapters::VbButton(QStringLiteral("&Til baka"), this), QStringLiteral("cmdTilBaka"));
    Move(cmdTilBaka, 4320, 2520, 1215, 375);
    resize(adapters::twipsToPixels(5805, this), adapters::twipsToPixels(3180, this));
    connect(cmdskoda, &adapters::VbButton::Click, this, &frmSkodaBstig::cmdskoda_Click);
    connect(Cmdexcel, &adapters::VbButton::Click, this, &frmSkodaBstig::Cmdexcel_Click);
    connect(cmdTilBaka, &adapters::VbButton::Click, this, [this] { Unload(); });
}

// Defined here, where WorkbookWriter is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
frmSkodaBstig::~frmSkodaBstig() = default;

frmSkodaBstig* frmSkodaBstig::instance() {
    // The QPointer turns null when the window is deleted, so the next call makes a new one instead
    // of returning a dead pointer.
    static QPointer<frmSkodaBstig> one;
    if (!one) one = new frmSkodaBstig;
    return one;
}

void frmSkodaBstig::Form_Load() {
    // A failed lookup only warns; the form still opens and the box can be typed into.
    if (!core::FyllaKodalista(*coBstig, QStringLiteral("BSTIG2"), 2, true))
        core::BirtaBodBox(QStringLiteral("Tókst ekki að sækja byggingarstig"), 48);
    core::FyllaMatsstigalista(*coMstig);
    // The empty row lets the user leave the assessment stage open; chosenCode turns it into a
    // space.
    coMstig->AddItem(QString());
    ArTil->setValue(adapters::today().year());
    // Derived from ArTil, which therefore has to be set first: in 2024 the form opens with 2023 to
    // 2024.
    ArFra->setValue(ArTil->Value() - 1);
    core::MidjaForm(this);
}

void frmSkodaBstig::setBusy(bool busy) {
    // the records let window events through: no second run may start meanwhile
    cmdskoda->setEnabled(!busy);
    Cmdexcel->setEnabled(!busy);
}

// Fields go out in a fixed order: user number, 1 for residential or 0 for commercial,
// gSveitarfelag, first year, last year, construction stage, assessment stage. On false the message
// has been shown and the hourglass hidden, so the caller just returns.
bool frmSkodaBstig::saekja() {
    core::SynaStundaglas(this);
    core::SetjaStodu(QString());
    // the last field has no separator after it
    const core::RequestText text =
        core::RequestText{core::number(core::session().gNotandaNr), core::number(optgerd(0)->Value() ? 1 : 0),
                          core::raw(core::lookupState().gSveitarfelag), core::number(ArFra->Value()),
                          core::number(ArTil->Value()), chosenCode(*coBstig)}
            .add(core::RequestText::bare({chosenCode(*coMstig)}));
    if (core::SendaBeidni(444, text, core::session().gBeidniFlagg) != 0) {
        core::BirtaBodBox(kNothing, 0);
        core::FelaStundaglas(this);
        return false;
    }
    core::showProgress(QStringLiteral("Prenta lista"));
    return true;
}

void frmSkodaBstig::cmdskoda_Click() {
    if (!saekja()) return;
    setBusy(true);
    try {
        if (core::ReportWindow* w = core::frmskyrslur()) {
            Listaprentun v;
            v.caption = QStringLiteral("Staða byggingarstigs");
            v.docName = QStringLiteral("Staða byggingarstigs");
            // Seven widths for the seven names in the header below; the rows built further down
            // fill the same seven cells, so the three have to change together.
            v.format = QStringLiteral("1200|1200|3000|530|3000|800|800;");
            v.header = QStringLiteral("SvByggð|Landeign|Heiti|Mhl|Texti/heiti|Bstig|Mstig");
            v.title = QStringLiteral("Staða byggingarstigs í VQ");
            QPointer<frmSkodaBstig> self(this);
            // The text is worked out when x3 is called, not here. Going through the QPointer keeps
            // that call from touching a window that has been deleted.
            v.x3 = [self] {
                return self && self->optgerd(0)->Value() ? QString::fromUtf8("Íbúðarhúsnæði") : QString::fromUtf8("Atvinnuhúsnæði");
            };
            // Raised inside the callback, which prentaLista has to run before it returns, because
            // the test for an empty list comes right after.
            long count = 0;
            prentaLista(*w, v, [&](adapters::ReportDocument&, const std::function<void(const QString&)>& addRow) {
                QString record;
                while (core::getRec(record, 256) == 0) {
                    ++count;
                    const auto f = [&](int i) { return core::SaekjaSvid(record, i); };
                    // A record with a hyphen in its first field fills only columns 1 and 3: "12-3"
                    // and "X" become "12-3||X|||||". Other records fill all seven, with field 7
                    // moved to the front. Both forms end every cell with a bar, seven in all.
                    if (f(1).contains(QLatin1Char('-')))
                        addRow(f(1) + QStringLiteral("||") + f(2) + QStringLiteral("|||||"));
                    else
                        addRow(f(7) + QLatin1Char('|') + f(1) + QLatin1Char('|') + f(2) + QLatin1Char('|') + f(3) + QLatin1Char('|') + f(4) + QLatin1Char('|') + f(5) + QLatin1Char('|') + f(6) + QLatin1Char('|'));
                    adapters::doEvents();
                }
            }, false);
            // An empty list gives the message alone; the preview is not brought up.
            if (count == 0) {
                core::SetjaStodu(QString());
                core::BirtaBodBox(kNothing, 0);
            } else {
                w->showModeless();
                core::SetjaStodu(QStringLiteral("Prentun lokið"));
            }
        } else {
            core::drainReply(256);   // no preview to print on; the list still leaves the link
        }
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
    }
    // Placed after the catch so that the buttons and the pointer come back after a vb::Error as
    // well.
    setBusy(false);
    core::FelaStundaglas(this);
}

void frmSkodaBstig::Cmdexcel_Click() {
    if (!saekja()) return;
    setBusy(true);
    auto book = std::make_unique<adapters::WorkbookWriter>();
    try {
        const int s = book->addSheet(QStringLiteral("Sheet1"));
        // Row 2 is kept for the headings, which are written once there is data. The first record
        // lands in row 3, and r - 2 is the number of records so far.
        int r = 2;
        QString record;
        while (core::getRec(record, 256) == 0) {
            ++r;
            for (int c = 1; c <= 7; ++c) {
                const QString field = core::SaekjaSvid(record, c);
                // the structure number stays text, leading zeros kept
                const int col = c == 7 ? 1 : c + 1;
                book->setText(s, r, col, field);
            }
            core::showProgress(QStringLiteral("Prenta lista  (færsla ") + QString::number(r - 2) + QLatin1Char(')'));
            adapters::doEvents();
        }
        if (r > 2) {
            book->renameSheet(s, QString::fromUtf8("Staðabyggingarstigs"));
            const char* headers[] = {"Sveit", "Landeign", "Heiti", "Mhl", "Texti/heiti", "Bstig", "Mstig"};
            for (int c = 1; c <= 7; ++c) book->setText(s, 2, c, QString::fromUtf8(headers[c - 1]));
            book->setColumnWidth(s, 3, 30);
            book->setColumnWidth(s, 5, 30);
            // The form takes the workbook over, since it has to outlive this method, and the
            // previous export is released. After an empty reply, or an error before this point,
            // the new book is dropped and the previous one kept.
            m_workbook = std::move(book);
            m_workbook->show();
        } else {
            core::BirtaBodBox(kNothing, 0);   // and no workbook
        }
        core::SetjaStodu(QStringLiteral("Prentun lokið"));
    } catch (const vb::Error& e) {
        core::SynaVillu(e);
    }
    setBusy(false);
    core::FelaStundaglas(this);
}

void opnaStoduByggingarstigs() {
    frmSkodaBstig* w = frmSkodaBstig::instance();
    // A window that is already open is shown again rather than doubled, and is put back in the
    // centre.
    w->Show(0);
    core::MidjaForm(w);
}

}  // namespace reports
