/*
 * Holds the one hook set that callers share and change.
 */
#include "documenthooks.h"

namespace core {

DocumentHooks& documentHooks() {
    static DocumentHooks hooks;
    return hooks;
}

}  // namespace core
