// Pictures of the unit-linking window of parcel 123456 for a look by eye; not a test. Runs the real
// start-up against a running register (Korvall.ini in $WINDIR), logs in and opens the window: first as
// loaded (bold main units, grey sub units), then with two units added as pending rows by a click and a
// double click, then in link-many mode with two units and two properties chosen by Ctrl+clicks.
//   linking_shots OUTDIR USER PASSWORD
#include "frmTengjaFasteign.h"
#include "keyedlistview.h"
#include "session.h"
#include "shotsupport.h"
#include "vbcontrols.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <cstdio>

namespace {

using properties::frmTengjaFasteign;

void clickRow(adapters::KeyedListView* l, const QString& key, Qt::KeyboardModifiers mod = Qt::NoModifier,
              bool twice = false) {
    adapters::ListItem* item = l->listItems().find(key);
    if (!item) {
        std::printf("no row %s\n", qPrintable(key));
        return;
    }
    const QPoint at = l->visualItemRect(item).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, mod, at);
    if (twice) QTest::mouseDClick(l->viewport(), Qt::LeftButton, mod, at);
    shots::pause(200);
}

class Driving : public shots::SigningIn {
public:
    explicit Driving(const shots::Arguments& args) : SigningIn(args), m_out(args.out) {}

protected:
    void otherDialog(QDialog& dialog) override {
        if (dialog.objectName() == u"frmTengjaFasteign") return tengja(static_cast<frmTengjaFasteign&>(dialog));
        SigningIn::otherDialog(dialog);
    }

private:
    void tengja(frmTengjaFasteign& f) {
        shots::pause(500);
        f.grab().save(m_out + QStringLiteral("/frmTengjaFasteign.png"));
        clickRow(f.lstvFRA, QStringLiteral("K2001250"));
        shots::click(f.cmdBaetaVid);
        shots::pause(200);
        clickRow(f.lstvFRA, QStringLiteral("K2001251"), Qt::NoModifier, true);
        std::printf("pending rows %d, cmdhaetta %s\n", f.FjoldiOframkvaemdra, qPrintable(f.cmdhaetta->Caption()));
        f.grab().save(m_out + QStringLiteral("/frmTengjaFasteign_bida.png"));
        shots::click(f.cmdhaetta);
        shots::pause(300);
        shots::click(f.cmdTengjaMarga);
        shots::pause(300);
        clickRow(f.lstvFasteignir, QStringLiteral("K2001234"));
        clickRow(f.lstvFasteignir, QStringLiteral("K2001235"), Qt::ControlModifier);
        clickRow(f.lstvFRA, QStringLiteral("K2001250"));
        clickRow(f.lstvFRA, QStringLiteral("K2001251"), Qt::ControlModifier);
        std::printf("link-many %d: %d units, %d properties\n", int(f.TengjaMargaHamur), f.FjoldiValdraEininga,
                    f.FjoldiValdraFasteigna);
        f.grab().save(m_out + QStringLiteral("/frmTengjaFasteign_marga.png"));
        QPointer<QDialog> d(&f);
        shots::press(Qt::Key_Escape);
        if (d) d->reject();
    }
    QString m_out;
};

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    shots::Arguments args;
    if (!shots::readArguments(argc, argv, args)) return 2;
    Driving service(args);
    shots::openMain(service);
    core::session().gBreytingarhamur = 1;
    core::session().gGrunnur = 1;
    properties::opnaTengjaFasteign(QStringLiteral("123456"), QStringLiteral("L123456"), QStringLiteral("0"), QString());
    shots::pause(300);
    return 0;
}
