/*
 * One pending program end lives in a function-local static, empty until a handler keeps one.
 */
#include "modalend.h"

namespace shell {

std::optional<adapters::ProgramEnded>& keptEnd() {
    static std::optional<adapters::ProgramEnded> end;
    return end;
}

}  // namespace shell
