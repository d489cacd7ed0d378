/*
 * Builds, fills and lays out the block of labels that describes a property at the head of a
 * window. The labels do not exist until smidaHaus has run, so it must come before synaHaus, which
 * writes through the stored pointers without checking them.
 */
#include "fasteignarhaus.h"

#include "textroutines.h"
#include "vbcontrols.h"

#include <QGridLayout>

namespace properties {

using adapters::VbLabel;

// Each label gets the form as its parent, which deletes it; the pointers kept here do not own
// anything.
void Fasteignarhaus::smidaHaus(QWidget* form) {
    auto lbl = [form](const char* n) { return adapters::named(new VbLabel(QString(), form), QString::fromUtf8(n)); };
    lblFasteignarnumer = lbl("lblFasteignarnumer");
    lblmerking = lbl("lblmerking");
    lblheiti.add(lbl("lblheiti"), 0);
    lblsveit = lbl("lblsveit");
    lblfasteignamat = lbl("lblfasteignamat");
    lblBrunabotamat = lbl("lblBrunabotamat");
    lblStaerd = lbl("lblStaerd");
    lbllodarmat = lbl("lbllodarmat");
    lblflokkuntexti = lbl("lblflokkuntexti");
    lblthinglyst = adapters::named(new VbLabel(QStringLiteral("Fasteign er ekki staðfest í þinglýsingarbók"), form),
                                   QStringLiteral("lblthinglyst"));
    adapters::setVisible(lblthinglyst, false);
}

void Fasteignarhaus::synaHaus(const QString& record) {
    auto f = [&record](int n) { return core::SaekjaSvid(record, n); };
    lblheiti(0)->setCaption(f(3));
    lblsveit->setCaption(f(4));
    lblStaerd->setCaption(f(6) + QStringLiteral(" m²"));
    // Only the exact text "0" in field 9 shows the notice; an empty field hides it again.
    adapters::setVisible(lblthinglyst, f(9) == u"0");
    lblflokkuntexti->setCaption(f(10) + QStringLiteral("  ") + f(11));
    lblmerking->setCaption(f(12));
}

void Fasteignarhaus::radaHaus(QGridLayout& haus, QWidget* form, const QList<QPair<QString, QWidget*>>& rows) {
    // Two pairs share a grid row, each taking a caption column and a value column: i = 3 gives row
    // 1, caption in column 2, widget in column 3.
    for (int i = 0; i < rows.size(); ++i) {
        haus.addWidget(new VbLabel(rows[i].first, form), i / 2, (i % 2) * 2);
        haus.addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
    }
}

}  // namespace properties
