/*
 * Time and date both come from one replaceable function held here.
 */
#include "clock.h"

namespace adapters {
namespace {
std::function<QDateTime()>& clockFn() {
    // Built on first call, so static initialisers elsewhere may use it.
    static std::function<QDateTime()> fn;
    return fn;
}
}  // namespace

QDateTime now() { return clockFn() ? clockFn()() : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

void setClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

}  // namespace adapters
