#pragma once
#include <string>

namespace core {

// The short display of an amount: "1.50K", "25.00B", "999.5". 32-bit float arithmetic throughout.
std::string formatAmount(float amount);

// The shortest text that reads back to exactly the same float ("1.5", "3e+10"); logs and dumps.
std::string floatText(float f);

}  // namespace core
