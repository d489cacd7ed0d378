#pragma once
// Fields of ';'-separated records and the small text routines that prepare request texts and input.
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace adapters {
class EditBase;
}

namespace core {

struct TextState {
    QStringList gSkiptingSvida;  // the split kept by SaekjaSvidOhreinsad
};
TextState& textState();

// Field n (from 1) trimmed of blanks; "" when there is none. The reuse flag changes nothing here.
QString SaekjaSvid(const QString& text, int n, const QString& delimiter = QStringLiteral(";"), bool reuse = false);
// A record split once, for a reader of many of its fields: field(n) is SaekjaSvid(text, n).
class Svidin {
public:
    explicit Svidin(const QString& text, const QString& delimiter = QStringLiteral(";"));
    QString field(int n) const;
    // field(n) without a copy, for a reader that only compares or converts it; valid while this lives
    QStringView view(int n) const;
    QStringView untrimmedView(int n) const;
    QString untrimmed(int n) const;   // as SaekjaSvidOhreinsad, without keeping the split

private:
    QString m_text;
    std::vector<std::pair<qsizetype, qsizetype>> m_fields;   // start and length in m_text
};

// Field n untrimmed, of the text (reuse false, which keeps the split) or of the kept split (reuse true).
QString SaekjaSvidOhreinsad(const QString& text, int n, const QString& delimiter = QStringLiteral(";"),
                            bool reuse = false);

// First ';' to a blank, every later one to ','; the caller's variable changes the same way.
QString HreinsaAdskilnad(QString& text);
QString HreinsaAdskilnad(const QString& text);

QString SetjaKommu(const QString& text);   // first '.' to ','
QString SetjaPunkt(const QString& text);   // first ',' to '.'
QString LagaKommu(const QString& text);    // as SetjaKommu; "" gives "0,0"

// Drops one leading character that is not a digit; the caller's variable changes the same way.
QString FjarlaegjaForstaf(QString& text);
QString FjarlaegjaForstaf(const QString& text);

QString FjarlaegjaStaf(const QString& text, const QString& character);
bool AthugaSynilegt(const QString& text);
QString GeraRodunarlykil(const QString& text);

// One grid row copied as text (tab-separated, CR LF at the end) to a request record of at least n fields.
QString BreytaClipIFaerslu(QString& text, int n);

// Checks the characters of a house-number suffix in a text box or edit field; on a bad one shows the plain
// box and takes the focus back.
void AthugaVidskeyti(adapters::EditBase* control);

}  // namespace core
