/*
 * Turns error numbers into vb::Error values with an Icelandic text, throws them and shows them in
 * a message box. The texts sit in one table built on first use; makeError pairs a number with its
 * text, and the one-argument raise and errorOf build on it. Steps::run passes a caught
 * std::exception through errorOf before its handler, such as report, sees it.
 */
#include "vberror.h"

#include "messageservice.h"

#include <QHash>
#include <typeinfo>

namespace vb {
namespace {

const QHash<int, QString>& catalogue() {
    static const QHash<int, QString> texts = {
        {InvalidProcedureCall, QStringLiteral("Ógilt kall eða ógild færibreyta")},
        {Overflow, QStringLiteral("Yfirflæði")},
        {OutOfMemory, QStringLiteral("Minnið er á þrotum")},
        {SubscriptOutOfRange, QStringLiteral("Vísir utan marka")},
        {DivisionByZero, QStringLiteral("Deiling með núlli")},
        {TypeMismatch, QStringLiteral("Tegundir passa ekki saman")},
        {InternalError, QStringLiteral("Innri villa")},
        {BadFileName, QStringLiteral("Rangt skráarheiti eða skráarnúmer")},
        {FileNotFound, QStringLiteral("Skráin fannst ekki")},
        {FileAlreadyOpen, QStringLiteral("Skráin er þegar opin")},
        {DiskFull, QStringLiteral("Diskurinn er fullur")},
        {PermissionDenied, QStringLiteral("Aðgangi hafnað")},
        {PathFileAccess, QStringLiteral("Villa við aðgang að slóð eða skrá")},
        {PathNotFound, QStringLiteral("Slóðin fannst ekki")},
        {ObjectNotSet, QStringLiteral("Hlutbreyta eða With-breyta ekki sett")},
        {InvalidUseOfNull, QStringLiteral("Ógild notkun á Null")},
        {NoDdeServer, QStringLiteral("Ekkert annað forrit svaraði DDE-kalli")},
        {InvalidPropertyValue, QStringLiteral("Ógilt gildi eiginleika")},
        {NotSupported, QStringLiteral("Hluturinn styður ekki þennan eiginleika eða aðferð")},
        {DuplicateKey, QStringLiteral("Þessi lykill á þegar við stak í safninu")},
        {PrinterError, QStringLiteral("Villa í prentara")},
        {IndexOutOfBounds, QStringLiteral("Vísir utan marka")},
        {ElementNotFound, QStringLiteral("Stakið fannst ekki")},
        {KeyNotUnique, QStringLiteral("Lykillinn er ekki einkvæmur í safninu")},
        {MailCancelled, QStringLiteral("Notandi hætti við")},
    };
    return texts;
}

}  // namespace

QString errorText(int number) {
    // A number without an entry gets this general text and the table stays unchanged;
    // MailNotHandedOver (32100) is one such number.
    return catalogue().value(number, QStringLiteral("Villa skilgreind af forriti eða hlut"));
}

Error makeError(int number) { return Error{number, errorText(number)}; }

void raise(int number) { throw makeError(number); }

// Bypasses the catalogue, so a number it lacks can carry its own text, as raiseControlError does
// for 340.
void raise(int number, const QString& description) { throw Error{number, description}; }

// vb::Error does not derive from std::exception, so Steps::run catches it separately. The casts
// match derived classes too; other types, such as std::invalid_argument, become 51.
Error errorOf(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return makeError(OutOfMemory);
    if (dynamic_cast<const std::out_of_range*>(&e)) return makeError(SubscriptOutOfRange);
    if (dynamic_cast<const std::overflow_error*>(&e)) return makeError(Overflow);
    return makeError(InternalError);
}

void report(const Error& error) {
    // The description is filled in last, so a %1 inside it is shown as it stands.
    adapters::messages().msgBox(QStringLiteral("Villa: %1 %2").arg(error.number).arg(error.description), 0, {});
}

}  // namespace vb
