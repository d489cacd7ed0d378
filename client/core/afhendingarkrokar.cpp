/*
 * Holds the one set of delivery hooks that callers share.
 */
#include "afhendingarkrokar.h"

namespace core {

DeliveryHooks& deliveryHooks() {
    static DeliveryHooks hooks;
    return hooks;
}

}  // namespace core
