#pragma once
// Run-time errors as the program meets them: a number and a text, raised by adapter operations, and a
// step runner for the two ways procedures go on after one:
//
//     vb::Steps steps(vb::report);     // "Villa: n text" in the plain box, then the next step runs
//     steps.run([&] { grid.setText(...); });
//     vb::Steps quiet(vb::passOver);   // the failed step is passed over silently
//
// adapters::ProgramEnded is never caught by the runner: the end of the program is not an error.
#include "messageservice.h"

#include <QString>
#include <exception>
#include <new>
#include <stdexcept>
#include <utility>

namespace vb {

struct Error {
    int number = 0;
    QString description;
};

// The numbers the program can meet.
enum ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    OutOfMemory = 7,
    SubscriptOutOfRange = 9,
    DivisionByZero = 11,
    TypeMismatch = 13,
    InternalError = 51,
    BadFileName = 52,
    FileNotFound = 53,
    FileAlreadyOpen = 55,
    DiskFull = 61,
    PermissionDenied = 70,
    PathFileAccess = 75,
    PathNotFound = 76,
    ObjectNotSet = 91,
    InvalidUseOfNull = 94,
    NoDdeServer = 282,
    InvalidPropertyValue = 380,
    NotSupported = 438,
    DuplicateKey = 457,
    PrinterError = 482,
    IndexOutOfBounds = 35600,
    ElementNotFound = 35601,
    KeyNotUnique = 35602,
    MailCancelled = 32001,
    MailNotHandedOver = 32100,   // ours: the desktop's mail program did not take the message
};

QString errorText(int number);          // the catalogue text, in Icelandic; the text of an error defined by the program otherwise
Error makeError(int number);            // number with its catalogue text
[[noreturn]] void raise(int number);    // throws makeError(number)
[[noreturn]] void raise(int number, const QString& description);

// Maps what a step may throw to the error it stands for.
Error errorOf(const std::exception& e);

using ErrorHandler = void (*)(const Error&);
void report(const Error& error);        // the plain box "Villa: " + number + " " + text, OK only
inline void passOver(const Error&) {}

class Steps {
public:
    explicit Steps(ErrorHandler onError) : m_onError(onError) {}

    // Runs one step; a vb::Error or std::exception is handed to the handler and the next step may run.
    template <class F>
    bool run(F&& step) {
        try {
            std::forward<F>(step)();
            return true;
        } catch (const Error& e) {
            failedWith(e);
        } catch (const std::exception& e) {
            failedWith(errorOf(e));
        }
        return false;
    }

    bool failed() const { return m_failures > 0; }
    int failures() const { return m_failures; }
    const Error& lastError() const { return m_last; }  // Err after the last failed step

private:
    void failedWith(const Error& e) {
        ++m_failures;
        m_last = e;
        if (m_onError) m_onError(e);
    }
    ErrorHandler m_onError;
    int m_failures = 0;
    Error m_last;
};

// Wraps a Qt slot or event handler: an error is reported and the handler ends. No exception leaves it;
// a program end seen by a test service ends the handler quietly (it is already recorded).
template <class F>
void handler(F&& body) noexcept {
    try {
        Steps(report).run(std::forward<F>(body));
    } catch (const adapters::ProgramEnded&) {
    } catch (...) {
        report(makeError(InternalError));
    }
}

}  // namespace vb
