#include "Exception.h"

#include <utility>

namespace core {

Exception::Exception(std::string message) : message_(std::move(message)) {}

} // namespace core
