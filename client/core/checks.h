#pragma once
// A broken assumption of our own (not a failure the system reports): it is logged and the code falls back.
//     CHECK_OR(grid != nullptr, return);
namespace core {
void logBrokenAssumption(const char* condition, const char* file, int line);
}  // namespace core

#define CHECK_OR(cond, fallback)                                          \
    do {                                                                  \
        if (!(cond)) {                                                    \
            core::logBrokenAssumption(#cond, __FILE__, __LINE__);         \
            fallback;                                                     \
        }                                                                 \
    } while (false)
