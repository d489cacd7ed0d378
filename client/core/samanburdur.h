#pragma once
// How the work database differs from the register, as the server computes it: changes of a parcel's
// base parts listed in a list view (request 640), the parcel's properties side by side in the
// comparison window (request 641), and a structure's size overview pasted into a form's grid (274).
#include <QString>
#include <optional>

class QWidget;

namespace adapters {
class KeyedListView;
}

namespace core {

// Lists the base-part changes of the key; true (-1) when a listed line is a change. With the quiet flag
// set nothing is listed and the result is false.
qint16 BeraSamanStofnhluta(adapters::KeyedListView* listi, const QString& lykill, qint16& hljodlaust);

// Fills and shows frmSamanburdurVQVEignir for the key (shown even when nothing came back).
void BeraSamanEignir(const QString& lykill);

// Pastes the size overview of the structure into the grid "sprYfirlit" of the form and locks it.
void FyllaYfirlit(QWidget* form, const QString& landnr, const QString& mhl);

// Colours of the comparison, as colour longs.
inline constexpr long kPureRed = 255;             // 255, 0, 0
inline constexpr long kLightRed = 8421631;        // 255, 128, 128
inline constexpr long kBlue = 16711680;           // 0, 0, 255

// The text colour a difference code gives a line whose background is `rowBack`; none leaves it.
std::optional<long> mismunarlitur(const QString& kodi, long rowBack);

}  // namespace core
