#pragma once
// The agency's messages to the users, paged one at a time (request 245), and a message written back to
// the agency (request 248, sent straight through the connector).
#include "vbform.h"

#include <QString>

namespace adapters {
class FpText;
class VbButton;
class VbLabel;
}  // namespace adapters

namespace core {

class frmSkilabod : public adapters::VbForm {
    Q_OBJECT
public:
    explicit frmSkilabod(QWidget* parent = nullptr);

    adapters::VbLabel* Label1 = nullptr;      // heading
    adapters::FpText* fpText1 = nullptr;      // the message shown or typed
    adapters::VbLabel* Label2 = nullptr;      // "Gildistími :"
    adapters::VbLabel* labGildir = nullptr;   // validity of the message shown
    adapters::VbLabel* labNr = nullptr;       // number of the next message to fetch
    adapters::VbButton* Command1 = nullptr;   // next message
    adapters::VbButton* butHreinsa = nullptr; // reading <-> writing
    adapters::VbButton* butSenda = nullptr;
    adapters::VbButton* butTilbaka = nullptr;

    void Form_Load() override;
    void Command1_Click();
    void butHreinsa_Click();
    void butSenda_Click();
    void butTilbaka_Click();
};

// Fetches message nr for the current user and shows it on the window, then shows the window.
void SaekjaSkilabod(frmSkilabod& form, const QString& nr);

// Request 248's text: the user name up to its first zero character, and the typed message.
QString skilabodatexti(const QString& notandi, const QString& skilabod);

}  // namespace core
