#pragma once
// A user-defined query: the server describes its parameters, the window builds one field for each,
// runs the query and lists the result, which can be totalled and printed on the report preview.
#include "controlarray.h"
#include "requesttext.h"
#include "keyedlistview.h"
#include "skyrslur.h"
#include "vbform.h"

#include <QMap>

#include <memory>

namespace adapters {
class WorkbookWriter;
class VbButton;
class VbCombo;
class VbLabel;
class VbProgressBar;
}  // namespace adapters

namespace reports {

class frmFyrirspurnir : public adapters::VbForm, public core::QueryWindow {
    Q_OBJECT
public:
    explicit frmFyrirspurnir(QWidget* parent = nullptr);
    ~frmFyrirspurnir() override;

    void faGildi(const QString& nr, const QString& title, const QString& description);
    void Framkvaemafyrirsp();
    void framkvaema(const core::RequestText& text);
    void KeyraExcel();
    void PrentaSkyrslu();
    void Samtolur(const core::clsTeljari& counter);

    void Form_Resize() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(int& Cancel) override;

    // core::QueryWindow
    QWidget* queryWidget() override { return this; }
    adapters::KeyedListView& resultList() override { return *lstvutlistun; }

    int fyrirspurnNr = 0;
    QMap<QString, core::clsTeljari> coSundurlidun;
    QString title() const { return m_title; }
    const adapters::WorkbookWriter* workbook() const { return m_workbook.get(); }   // the last export

    adapters::VbLabel* lblysing = nullptr;
    adapters::VbButton* cmdSaekja = nullptr;
    adapters::VbButton* Cmdexcel = nullptr;
    adapters::VbButton* cmdPrenta = nullptr;
    adapters::ControlArray<adapters::VbLabel> lblfyrirsogn;
    adapters::VbLabel* Label13 = nullptr;
    adapters::VbProgressBar* Gangurinn = nullptr;
    adapters::KeyedListView* lstvutlistun = nullptr;

    void lstvutlistun_ColumnClick(adapters::ColumnHeader* header);
    void lstvutlistun_MouseDown(int Button, int Shift, int X, int Y);

private:
    void FyllaSvaedalista(adapters::VbCombo& combo);
    void FyllaNotkunarlista(adapters::VbCombo& combo);
    void SaekjaNotkunarsidu(adapters::VbCombo& combo, int first, int& result);
    QWidget* createField(int n, const QString& kind, adapters::VbLabel& header);
    void fillFields();
    bool hasRows();     // else "Ekkert til að prenta"
    QString m_title;
    std::unique_ptr<adapters::WorkbookWriter> m_workbook;
};

// Creates a new query window for the chosen report menu entry, builds it and shows it.
void opnaFyrirspurn(const QString& nr, const QString& title, const QString& description);

}  // namespace reports
