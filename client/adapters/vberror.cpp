#include "vberror.h"

#include "messageservice.h"

#include <QHash>
#include <typeinfo>

namespace vb {
namespace {

const QHash<int, QString>& catalogue() {
    static const QHash<int, QString> texts = {
        {InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument")},
        {Overflow, QStringLiteral("Overflow")},
        {OutOfMemory, QStringLiteral("Out of memory")},
        {SubscriptOutOfRange, QStringLiteral("Subscript out of range")},
        {DivisionByZero, QStringLiteral("Division by zero")},
        {TypeMismatch, QStringLiteral("Type mismatch")},
        {InternalError, QStringLiteral("Internal error")},
        {BadFileName, QStringLiteral("Bad file name or number")},
        {FileNotFound, QStringLiteral("File not found")},
        {FileAlreadyOpen, QStringLiteral("File already open")},
        {DiskFull, QStringLiteral("Disk full")},
        {PermissionDenied, QStringLiteral("Permission denied")},
        {PathFileAccess, QStringLiteral("Path/File access error")},
        {PathNotFound, QStringLiteral("Path not found")},
        {ObjectNotSet, QStringLiteral("Object variable or With block variable not set")},
        {InvalidUseOfNull, QStringLiteral("Invalid use of Null")},
        {NoDdeServer, QStringLiteral("No foreign application responded to a DDE initiate")},
        {InvalidPropertyValue, QStringLiteral("Invalid property value")},
        {NotSupported, QStringLiteral("Object doesn't support this property or method")},
        {DuplicateKey, QStringLiteral("This key is already associated with an element of this collection")},
        {IndexOutOfBounds, QStringLiteral("Index out of bounds")},
        {ElementNotFound, QStringLiteral("Element not found")},
        {KeyNotUnique, QStringLiteral("Key is not unique in collection")},
        {MailCancelled, QStringLiteral("User cancelled process")},
    };
    return texts;
}

}  // namespace

QString errorText(int number) {
    return catalogue().value(number, QStringLiteral("Application-defined or object-defined error"));
}

Error makeError(int number) { return Error{number, errorText(number)}; }

void raise(int number) { throw makeError(number); }

void raise(int number, const QString& description) { throw Error{number, description}; }

Error errorOf(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return makeError(OutOfMemory);
    if (dynamic_cast<const std::out_of_range*>(&e)) return makeError(SubscriptOutOfRange);
    if (dynamic_cast<const std::overflow_error*>(&e)) return makeError(Overflow);
    return makeError(InternalError);
}

void report(const Error& error) {
    adapters::messages().msgBox(QStringLiteral("Villa: %1 %2").arg(error.number).arg(error.description), 0, {});
}

}  // namespace vb
