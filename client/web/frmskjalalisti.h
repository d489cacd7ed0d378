#pragma once
// The registered and scanned documents of a parcel or a property, as the register lists them, and the
// opening of the one the user picks: electronic documents through the web API, others through the
// document archive's search page, or in building-officials mode from the register's own server.
#include "vbform.h"

namespace adapters {
class ColumnHeader;
class KeyedListView;
class VbButton;
}  // namespace adapters

namespace web {

// "/" and the Icelandic letters percent-encoded for the archive's search address; all else unchanged.
QString VarpaRequest(const QString& texti);
// The archive's search page when the server names none; its query is open for the search terms. Its host
// is the setting "Skjalasafn" of "vardel.ini" ("Vefur"), the archive's own host when none is set.
QString sjalfgefidSkjalasafn();
// The archive's search address for a document number: the server's "Skjalasafn" or the default.
QString skjalasafnSlod(const QString& skjalnr);

class frmskjalalisti : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmskjalalisti(QWidget* parent = nullptr);
    static frmskjalalisti* instance();
    static frmskjalalisti* ifLoaded();

    // Lists the documents of a property ("F", shown modally over the owner) or a parcel ("L", modeless).
    static void saekjaskjol(const QString& numer, const QString& tegund, QWidget* eigandi);

    adapters::KeyedListView* lstListi = nullptr;
    adapters::VbButton* cmdskoda = nullptr;
    adapters::VbButton* cmdTilBaka = nullptr;

    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void Form_Resize() override;
    void lstListi_Click();
    void lstListi_DblClick();
    void lstListi_ColumnClick(adapters::ColumnHeader* header);
    void cmdskoda_Click();
    void cmdTilBaka_Click();
    void OpnaSkjalUrGrunni();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fylla(const QString& numer, const QString& tegund);     // false: the window is to go
    void setjaDalka();
};

// Deletes the working files of the building-officials road ("Bygg_skjal*.pdf") in the folder.
void eydaVinnuskjolum(const QString& folder);

}  // namespace web
