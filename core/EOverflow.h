#pragma once

#include "Exception.h"

namespace core {

// A number beyond the range of single precision.
class EOverflow : public Exception {
public:
    using Exception::Exception;
};

} // namespace core
