#pragma once
// Attaches a document to a parcel, one of its structures and one of its assessment units through the
// external attachment program, and reports how the program ended.
#include "vbform.h"

#include <QStringList>

namespace adapters {
class VbButton;
class VbLabel;
class VbTextBox;
}  // namespace adapters

namespace web {

// Runs a program with its arguments and waits for it without limit; its exit code, -1 when it cannot start.
int ExecCmd2(const QString& program, const QStringList& arguments);

class frmVidhengi : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmVidhengi(QWidget* parent = nullptr);
    static frmVidhengi* instance();
    static frmVidhengi* ifLoaded();

    adapters::VbTextBox* txtLandnr = nullptr;
    adapters::VbLabel* lbleign = nullptr;
    adapters::VbTextBox* txtmhlnr = nullptr;
    adapters::VbButton* cmdFinnaMhl = nullptr;
    adapters::VbTextBox* txtfnum = nullptr;
    adapters::VbButton* cmdFinnaMatsein = nullptr;
    adapters::VbTextBox* txteining = nullptr;
    adapters::VbButton* cmdSkjal = nullptr;
    adapters::VbButton* cmdMynd = nullptr;
    adapters::VbButton* CancelButton = nullptr;

    void cmdFinnaMhl_Click();
    void cmdFinnaMatsein_Click();
    void cmdSkjal_Click();
    void CancelButton_Click();
};

// The attachment program named by the settings ("Almennt"/"Vidhengi" of "vardel.ini"); "" when unset.
QString attachmentProgram();

}  // namespace web
