#pragma once
#include <string>

namespace core {

// The short display of an amount: "1.50K", "25.00B", "999.5". 32-bit float arithmetic throughout.
std::string formatAmount(float amount);

}  // namespace core
