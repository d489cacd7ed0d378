#pragma once
// The quit dialog: "Hætta vinnslu ?" with yes and no. Yes closes the main window, which ends the program;
// no closes the dialog. There is one at a time: showing it again brings the same dialog forward.
#include "vbform.h"

namespace adapters {
class VbButton;
class VbLabel;
}

namespace shell {

class qvrHaetta : public adapters::VbForm {
    Q_OBJECT
public:
    explicit qvrHaetta(QWidget* parent = nullptr);

    // Shows the dialog not modal over the main window, loading it when none is loaded; the shown dialog.
    static qvrHaetta* showModeless();
    static qvrHaetta* ifLoaded();

    void Form_Load() override;
    void Form_Activate() override;
    void Command1_Click();  // "&Já"
    void Command2_Click();  // "&Nei"

    adapters::VbLabel* Label2 = nullptr;
    adapters::VbButton* Command1 = nullptr;
    adapters::VbButton* Command2 = nullptr;
};

}  // namespace shell
