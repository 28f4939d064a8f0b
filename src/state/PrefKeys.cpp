#include "state/PrefKeys.h"

namespace prefkey {

std::string numberedKey(std::string_view prefix, int n) {
    std::string key(prefix);
    key += std::to_string(n);  // plain decimal digits, never locale-dependent
    return key;
}

}  // namespace prefkey
