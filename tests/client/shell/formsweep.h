#pragma once
// Every form of the program, made as designed (its constructor's texts, its design size), loaded or not,
// and the checks over its controls as they lie: each caption fits its control as the control lays it out
// (labels, wrapped where they wrap, buttons, check boxes, options, frames, tab captions and grid headings),
// and no two controls overlap or leave their parent. Used by the sweep test and by the picture program of
// every form.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace adapters {
class VbForm;
}

namespace sweep {

struct FormMaker {
    const char* name;
    std::function<adapters::VbForm*()> make;
};

const std::vector<FormMaker>& everyForm();

// Shows the form at its design size and lays it out as its resize handler does, offscreen.
void showAsDesigned(adapters::VbForm* form);

// The sandbox register on a link of the run's own, with the session of its user at the parcel L123456 and
// a stand-in main window: the forms load against its answers as against the register's server.
class SandboxSession {
public:
    SandboxSession();
    ~SandboxSession();
    bool open();   // false when the link did not open

private:
    struct Parts;
    std::unique_ptr<Parts> m;
};

// Loads the form as it opens (its Form_Load against the register the test links to); false when the load
// ended the program or unloaded the form again.
bool loadAsOpened(adapters::VbForm* form);

// "form/control: what is cut" for every caption that does not fit, visiting each page of its tabs.
QStringList captionsCut(adapters::VbForm* form);

// Cuts the designs make on purpose, with the reason, left out of captionsCut: each names the start of
// the failures it covers ("form/control: heading 1 ").
struct DesignedCut {
    const char* control;
    const char* why;
};
const std::vector<DesignedCut>& designedCuts();

// "form/a overlaps form/b", "form/a pokes out of form/parent" and "form/a starts above the inside of
// form/frame" for the visible controls as they lie, visiting each page of its tabs.
QStringList overlaps(adapters::VbForm* form);

// Controls the designs lay over each other on purpose, with the reason, left out of overlaps: each
// names the start of the failures it covers ("form/a overlaps form/b").
struct DesignedStack {
    const char* overlap;
    const char* why;
};
const std::vector<DesignedStack>& designedStacks();

}  // namespace sweep
