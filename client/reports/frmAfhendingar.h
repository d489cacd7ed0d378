#pragma once
// What the user delivered or confirmed within a period: fetched, sorted, printed on the printer or
// written into a new workbook, with the counts per delivery class and the class names.
#include "skyrslur.h"
#include "vbform.h"

#include <QMap>
#include <QStringList>

namespace adapters {
class FpDateTime;
class KeyedListView;
class ColumnHeader;
class VbButton;
class VbCheck;
class VbFrame;
class VbLabel;
class WorkbookWriter;
}  // namespace adapters

namespace reports {

// A delivery class: code and name.
struct clsListi {
    QString key;
    QString Gildi;
};

class frmAfhendingar : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmAfhendingar(QWidget* parent = nullptr);
    ~frmAfhendingar() override;

    void Form_Load() override;
    void Form_Resize() override;

    void FaAfhendingarNotanda(const QString& fra, const QString& til);
    void SaekjaFlokkaheiti();
    void TeljaAfhendingu(const core::clsTeljari& counter);
    void SkraFlokkAListanum(const QString& code);
    clsListi FlokkurNr(int n) const;
    void PrentaAfhendingar();
    void PrentaSiduhaus();
    void PrentaFlokkaskyringar();
    void AfhendingarExcel();
    static QStringList SkiptaTextaILinur(QString text, int width);   // lines from position 1

    void cmdSaekja_Click();
    void cmdPrenta_Click();
    void LvwAfhendingar_ColumnClick(adapters::ColumnHeader* header);

    adapters::VbLabel* Label3 = nullptr;
    adapters::KeyedListView* LvwAfhendingar = nullptr;
    adapters::VbFrame* Frame1 = nullptr;
    adapters::VbLabel* Label1 = nullptr;
    adapters::VbLabel* Label2 = nullptr;
    adapters::FpDateTime* fpDagFra = nullptr;
    adapters::FpDateTime* fpDagTil = nullptr;
    adapters::VbButton* cmdSaekja = nullptr;
    adapters::VbButton* cmdPrenta = nullptr;
    adapters::VbCheck* chkexcel = nullptr;
    adapters::VbButton* cmdhaetta = nullptr;

    // keyed collections in the order of first appearance
    QList<clsListi> Flokkar;
    QList<core::clsTeljari> Teljarar;
    QStringList FlokkarListans;

    const adapters::WorkbookWriter* workbook() const { return m_workbook.get(); }   // the last export

private:
    QString column(int row, int col) const;       // Cn of list row (from 1)
    core::clsTeljari countRow(int row);          // counts the row and lists its class
    QString className(const QString& code) const;
    static QString classLine(const QString& code, const QString& name);
    std::unique_ptr<adapters::WorkbookWriter> m_workbook;
};

void opnaAfhendingar();

}  // namespace reports
