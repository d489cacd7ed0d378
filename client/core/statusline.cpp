#include "statusline.h"

#include "bodbox.h"
#include "directprinter.h"
#include "inputgate.h"

#include <QDir>
#include <QHash>

namespace core {
namespace {

class KeptStatusLine : public StatusLine {
public:
    void setPanelText(StatusPanel panel, const QString& text) override { m_texts[int(panel)] = text; }
    QString panelText(StatusPanel panel) const override { return m_texts.value(int(panel)); }

private:
    QHash<int, QString> m_texts;
};

StatusLine* g_installed = nullptr;
int g_installs = 0;

QString joined(const QStringList& words) { return words.join(QStringLiteral(" – ")); }

// The words that stand, and on which line.
struct Standing {
    QStringList words;
    int line = -1;             // statusLineInstalls() when they were told
    bool refusalLast = false;  // the last is the request layer's explanation of a refusal
    bool answeredSince = false;   // the clerk has answered a question since the last was told
    bool progressShown = false;

    bool stands() const { return !words.isEmpty() && line == statusLineInstalls(); }
    void show() const { statusLine().setPanelText(StatusPanel::panBod, joined(words)); }
};

Standing& standing() {
    static Standing s;
    return s;
}

// the clerk acts on what he was told; an answer to the command's own box is part of it
const bool g_clerkEndsWords = [] {
    adapters::clerkActs() = [](bool answer) {
        if (!answer) standing().words.clear();
    };
    return true;
}();

// A print with no printer goes to a file: once the print is done a box says which, over the window it was
// made from, and the status line says it too (it is under the main window).
const bool g_printNotice = [] {
    adapters::printedToFiles() = [](const QStringList& files) {
        QStringList shown;
        for (const QString& f : files) shown << QDir::toNativeSeparators(f);
        const QString text = QStringLiteral("Prentað í skrá: ") + shown.join(QStringLiteral(", "));
        writeLine(text, LineText::Word);
        BirtaBodBox(text);
    };
    return true;
}();

}  // namespace

void writeLine(const QString& text, LineText kind) {
    Standing& s = standing();
    // what runs outside the clerk's commands came of itself too
    const bool clerks = adapters::commandsRunning() && !adapters::ofItself();
    if (s.stands()) {
        if (!clerks) return;
        if (kind == LineText::Progress && !text.isEmpty()) {
            statusLine().setPanelText(StatusPanel::panBod, joined(s.words) + QStringLiteral(" – ") + text);
            s.progressShown = true;
            adapters::whenCommandsEnd([] {
                Standing& now = standing();
                if (now.stands() && now.progressShown) now.show();
                now.progressShown = false;
            });
            return;
        }
        if ((kind != LineText::Word && kind != LineText::Refusal) || text.isEmpty()) return;
        // a refusal's explanation goes beside the word before it, which its going leaves standing; a word
        // told after the clerk answered a question is news beside the one before, else it says what that
        // one said, as it now stands (the command's own words for a refusal explained)
        if (s.refusalLast) s.words.removeLast();
        if (kind == LineText::Word && !s.answeredSince && !s.words.isEmpty()) s.words.removeLast();
        if (!s.words.contains(text)) s.words << text;
        s.refusalLast = kind == LineText::Refusal;
        if (kind == LineText::Word) s.answeredSince = false;
        s.progressShown = false;
        s.show();
        return;
    }
    s.words.clear();
    s.progressShown = false;
    statusLine().setPanelText(StatusPanel::panBod, text);
    if ((kind == LineText::Word || kind == LineText::Refusal) && !text.isEmpty() && clerks) {
        s.words = {text};
        s.line = statusLineInstalls();
        s.refusalLast = kind == LineText::Refusal;
        s.answeredSince = false;
    }
}

void clearForRequest() {
    Standing& s = standing();
    // the command's next request clears a refusal's explanation, as the command goes on past it
    if (s.stands() && s.refusalLast && adapters::commandsRunning() && !adapters::ofItself()) {
        s.words.removeLast();
        s.refusalLast = false;
        if (!s.words.isEmpty()) {
            s.show();
            return;
        }
    }
    if (!s.stands()) writeLine(QString(), LineText::Word);
}

void boxAnswered() { standing().answeredSince = true; }

StatusLine& statusLine() {
    static KeptStatusLine kept;
    return g_installed ? *g_installed : kept;
}

void installStatusLine(StatusLine* line) {
    g_installed = line;
    ++g_installs;
}

int statusLineInstalls() { return g_installs; }

}  // namespace core
