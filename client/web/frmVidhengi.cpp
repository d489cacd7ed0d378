/*
 * Collects the numbers of a parcel, structure, assessment unit and unit in a form, hands them to
 * an external program as arguments and turns its exit code into a message. Two picker buttons
 * share one path: send a request, copy the reply's records into the list of frmVelja, then let
 * synaVal show that list with the field to fill. The parcel field is locked against typing and
 * goes into both requests and the program's arguments, so it must be filled before the buttons are
 * used. The session decides which database, and so which request and record layout, the assessment
 * units come from.
 */
#include "frmVidhengi.h"

#include "beidni.h"
#include "requesttext.h"
#include "bodbox.h"
#include "formroutines.h"
#include "keyedlistview.h"
#include "messageservice.h"
#include "session.h"
#include "settingsfiles.h"
#include "skilabod.h"
#include "textroutines.h"
#include "velja.h"
#include "fpedit.h"
#include "vbcontrols.h"
#include "vbcompat.h"
#include "vberror.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace web {
namespace {

constexpr int kMatshlutarLandeignar = 660;
constexpr int kMatseiningaTafla = 249;
constexpr int kFasteignayfirlit = 328;
// Goes to SynaSkilabod as a message number, unlike the three above, which are request numbers for
// SendaBeidni.
constexpr int kSkyringSidustuBeidni = 105;

// The shared ending of both pickers when SendaBeidni gives anything but 0. They leave before
// frmVelja is touched, so no empty list is shown.
void ekkiSvarad() {
    core::SynaSkilabod(kSkyringSidustuBeidni);
    adapters::messages().beep();
}

// The target has to be set before the list is shown, because Show(1) is modal and comes back when
// the choice is over. It is cleared afterwards so that the shared pickers state does not keep
// pointing at a field of this form.
void synaVal(adapters::VbTextBox* target) {
    core::pickers().gMarkreitur = target;
    core::frmVelja::instance()->Show(1);
    core::pickers().gMarkreitur = nullptr;
}

}  // namespace

QString attachmentProgram() {
    const QString program = core::LesaIni(QStringLiteral("vardel.ini"), QStringLiteral("Almennt"), QStringLiteral("Vidhengi"));
    // The settings reader's "unknown" is turned into an empty name here, which ExecCmd2 answers
    // with -1 without trying to start anything.
    return program == u"unknown" ? QString() : program;
}

int ExecCmd2(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return -1;
    const adapters::ProcessResult r = adapters::messages().runProcess(program, arguments, -1);
    // A program that itself ends with -1 cannot be told from one that did not start.
    return r.started ? r.exitCode : -1;
}

frmVidhengi* frmVidhengi::instance() { return adapters::globalForm<frmVidhengi>().get(); }
frmVidhengi* frmVidhengi::ifLoaded() { return adapters::globalForm<frmVidhengi>().ifLoaded(); }

frmVidhengi::frmVidhengi(QWidget* parent) : adapters::VbForm(QStringLiteral("frmVidhengi"), parent) {
    using adapters::named;
    setCaption(QStringLiteral("Viðhengi"));
    txtLandnr = named(new adapters::VbTextBox(this), QStringLiteral("txtLandnr"));
    txtLandnr->setLocked(true);
    lbleign = named(new adapters::VbLabel(QStringLiteral("eign"), this), QStringLiteral("lbleign"));
    txtmhlnr = named(new adapters::VbTextBox(this), QStringLiteral("txtmhlnr"));
    cmdFinnaMhl = named(new adapters::VbButton(QStringLiteral("..."), this), QStringLiteral("cmdFinnaMhl"));
    txtfnum = named(new adapters::VbTextBox(this), QStringLiteral("txtfnum"));
    cmdFinnaMatsein = named(new adapters::VbButton(QStringLiteral("..."), this), QStringLiteral("cmdFinnaMatsein"));
    txteining = named(new adapters::VbTextBox(this), QStringLiteral("txteining"));
    cmdSkjal = named(new adapters::VbButton(QStringLiteral("Setja inn &skjal"), this), QStringLiteral("cmdSkjal"));
    cmdMynd = named(new adapters::VbButton(QStringLiteral("Setja inn &mynd"), this), QStringLiteral("cmdMynd"));
    adapters::setVisible(cmdMynd, false);
    CancelButton = named(new adapters::VbButton(QStringLiteral("Til &baka"), this), QStringLiteral("CancelButton"));

    // The row is made without a parent; addRow passes it to the form layout, which then owns it.
    auto withPicker = [](QWidget* field, QWidget* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(field);
        row->addWidget(button);
        return row;
    };
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Landeignanr."), txtLandnr);
    fields->addRow(QString(), lbleign);
    fields->addRow(QStringLiteral("Mhlnr"), withPicker(txtmhlnr, cmdFinnaMhl));
    fields->addRow(QStringLiteral("Matseining"), withPicker(txtfnum, cmdFinnaMatsein));
    fields->addRow(QStringLiteral("Eining"), txteining);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSkjal);
    buttons->addWidget(cmdMynd);
    buttons->addStretch();
    buttons->addWidget(CancelButton);
    auto* rows = new QVBoxLayout(this);
    rows->addLayout(fields);
    rows->addLayout(buttons);

    connect(cmdFinnaMhl, &adapters::VbButton::Click, this, &frmVidhengi::cmdFinnaMhl_Click);
    connect(cmdFinnaMatsein, &adapters::VbButton::Click, this, &frmVidhengi::cmdFinnaMatsein_Click);
    connect(cmdSkjal, &adapters::VbButton::Click, this, &frmVidhengi::cmdSkjal_Click);
    connect(CancelButton, &adapters::VbButton::Click, this, &frmVidhengi::CancelButton_Click);
}

void frmVidhengi::cmdFinnaMhl_Click() {
    const core::Session& s = core::session();
    // The database number comes before the parcel, and the order of the fields is part of the
    // request.
    const core::RequestText texti{core::number(s.gGrunnur), core::raw(txtLandnr->Text())};
    if (core::SendaBeidni(kMatshlutarLandeignar, texti, s.gBeidniFlagg) != 0) return ekkiSvarad();
    core::frmVelja* velja = core::frmVelja::instance();
    velja->setCaption(QStringLiteral("Veldu mhl"));
    velja->lstListi->columnHeaders().Add(QStringLiteral("Mhlnr"));
    velja->lstListi->columnHeaders().Add(QStringLiteral("Notkun/heiti"), 3000);
    QString record;
    while (core::getRec(record, 220) == 0) {
        using core::SaekjaSvid;
        adapters::ListItem* row = velja->lstListi->listItems().Add(0, QString(), SaekjaSvid(record, 1));
        // When fields 7 and 8 differ the text is made of fields 9 and 10, otherwise of field 5
        // alone. With 7 = "1", 8 = "2", 9 = "Hús " and 10 = "A" the row shows "Hús A".
        row->setSubItems(1, SaekjaSvid(record, 8) != SaekjaSvid(record, 7)
                                ? vb::Trim(SaekjaSvid(record, 9)) + u' ' + vb::Trim(SaekjaSvid(record, 10))
                                : vb::Trim(SaekjaSvid(record, 5)));
    }
    synaVal(txtmhlnr);
}

void frmVidhengi::cmdFinnaMatsein_Click() {
    // the structure field can be typed into as well as chosen
    const core::Field mhl = core::typed(txtmhlnr->Text());
    // "0" counts as not chosen because cmdSkjal_Click writes "0" into fields left empty, and that
    // value may still stand here.
    if (mhl.text().isEmpty() || mhl.text() == u"0") {
        core::BirtaBodBox(QStringLiteral("Veldu fyrst mhl"), 0);
        return;
    }
    const core::Session& s = core::session();
    const bool vinnugrunnur = s.gGrunnur != 0;
    // Only the work database's request carries the structure. The other one asks by parcel alone,
    // so the chosen structure does not narrow its list.
    const int result = vinnugrunnur
                           ? core::SendaBeidni(kMatseiningaTafla,
                                               core::RequestText{core::raw(txtLandnr->Text()), mhl},
                                               s.gBeidniFlagg)
                           : core::SendaBeidni(kFasteignayfirlit, core::RequestText{core::raw(txtLandnr->Text())}, s.gBeidniFlagg);
    if (result != 0) return ekkiSvarad();
    core::frmVelja* velja = core::frmVelja::instance();
    velja->setCaption(QStringLiteral("Veldu matseiningu"));
    velja->lstListi->columnHeaders().Add(QStringLiteral("Matseining"));
    velja->lstListi->columnHeaders().Add(QStringLiteral("Notkun/Texti"), 3000);
    velja->lstListi->columnHeaders().Add(QStringLiteral("Eining"));
    // The work database's table is tab-separated; the register's property list uses ";".
    const QString sep = vinnugrunnur ? QStringLiteral("\t") : QStringLiteral(";");
    // The field positions go with the separator and must be changed together with it. Outside the
    // work database the record "a;b;c;d;e" gives the row a, e, b: field 1, then 5 as text, then 2
    // as unit.
    const int texti = vinnugrunnur ? 7 : 5;
    const int eining = vinnugrunnur ? 9 : 2;
    QString record;
    while (core::getRec(record, 350) == 0) {
        adapters::ListItem* row = velja->lstListi->listItems().Add(0, QString(), core::SaekjaSvid(record, 1, sep));
        row->setSubItems(1, core::SaekjaSvid(record, texti, sep));
        row->setSubItems(2, core::SaekjaSvid(record, eining, sep));
    }
    synaVal(txtfnum);
}

void frmVidhengi::cmdSkjal_Click() {
    vb::Steps steps(vb::report);
    steps.run([&] {
        // The zeros are written into the form itself, so the program gets a value in each of these
        // positions and the user sees them afterwards.
        for (adapters::VbTextBox* field : {txtfnum, txtmhlnr, txteining})
            if (field->Text().isEmpty()) field->setText(QStringLiteral("0"));
        // The program reads its arguments by position: parcel, assessment unit, structure, unit,
        // user number. The assessment unit comes before the structure, the reverse of their order
        // on the form.
        const int code = ExecCmd2(attachmentProgram(),
                                  {txtLandnr->Text(), txtfnum->Text(), txtmhlnr->Text(), txteining->Text(),
                                   QString::number(core::session().gNotandaNr)});
        // 0 means added and 1 means cancelled by the user. Any other code is shown as an error
        // with its number, so a missing setting or a program that did not start appears as (-1).
        if (code == 0)
            core::BirtaBodBox(QStringLiteral("Skjali bætti við"), 0);
        else if (code == 1)
            core::BirtaBodBox(QStringLiteral("Hætt við"), 0);
        else
            core::BirtaBodBox(QStringLiteral("Villa við að tengja skjal (") + QString::number(code) + u')', 16);
    });
}

void frmVidhengi::CancelButton_Click() { Unload(); }

}  // namespace web
