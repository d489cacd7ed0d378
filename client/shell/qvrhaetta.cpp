/*
 * Builds the quit question and keeps its single instance in theDialog, which both showModeless and
 * ifLoaded go through. The constructor wires the buttons to their handlers, while the load and
 * activate handlers see to the log and the focus.
 */
#include "qvrhaetta.h"

#include "formroutines.h"
#include "mainframe.h"
#include "settingsfiles.h"
#include "shellhooks.h"
#include "twips.h"
#include "vbcontrols.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace shell {
namespace {

// A static inside the function is created at the first call, not at program start, before an
// application object exists.
adapters::GlobalForm<qvrHaetta>& theDialog() {
    static adapters::GlobalForm<qvrHaetta> dialog;
    return dialog;
}

}  // namespace

qvrHaetta::qvrHaetta(QWidget* parent) : adapters::VbForm(QStringLiteral("qvrHaetta"), parent) {
    setCaption(QStringLiteral("Hætta"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Label2 = adapters::named(new adapters::VbLabel(QStringLiteral("Hætta vinnslu ?"), this), QStringLiteral("Label2"));
    Label2->setAlignment(2);
    QFont f = Label2->font();
    f.setPointSize(f.pointSize() + 2);
    Label2->setFont(f);

    Command1 = adapters::named(new adapters::VbButton(QStringLiteral("&Já"), this), QStringLiteral("Command1"));
    // As the default button this one answers Enter; the cancel button below answers Escape.
    Command1->setDefault(true);
    Command2 = adapters::named(new adapters::VbButton(QStringLiteral("&Nei"), this), QStringLiteral("Command2"));
    Command2->setCancel(true);
    // An inch is 1440 twips, so at 96 dots per inch a pixel is 15 twips: the buttons are 73 by 25
    // pixels and the dialog 240 by 97.
    for (adapters::VbButton* b : {Command1, Command2})
        b->setFixedSize(adapters::twipsToPixels(1095, this), adapters::twipsToPixels(375, this));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addSpacing(adapters::twipsToPixels(240, this));
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto* rows = new QVBoxLayout(this);
    rows->addWidget(Label2);
    rows->addLayout(buttons);
    setFixedSize(adapters::twipsToPixels(3600, this), adapters::twipsToPixels(1455, this));

    connect(Command1, &adapters::VbButton::Click, this, &qvrHaetta::Command1_Click);
    connect(Command2, &adapters::VbButton::Click, this, &qvrHaetta::Command2_Click);
}

qvrHaetta* qvrHaetta::ifLoaded() { return theDialog().ifLoaded(); }

qvrHaetta* qvrHaetta::showModeless() {
    qvrHaetta* dialog = theDialog().get();
    dialog->Show(0, core::mainFrame());
    return dialog;
}

void qvrHaetta::Form_Load() {
    core::MidjaForm(this);
    core::SkrifaLogg(QStringLiteral("Birta hætta form"));
}

void qvrHaetta::Form_Activate() {
    core::SynaForm(this);
    // Set at each activation, so Enter means yes again even if the focus was left on the other
    // button.
    Command1->setFocus();
}

void qvrHaetta::Command1_Click() {
    core::SkrifaLogg(QStringLiteral("ýtt á hætta"));
    core::closeMainWindow();
}

void qvrHaetta::Command2_Click() { Unload(); }

}  // namespace shell
