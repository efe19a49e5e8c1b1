#pragma once

#include "Exception.h"

namespace core {

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

} // namespace core
