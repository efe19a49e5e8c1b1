#include "cli/ErrorBoxText.h"

namespace cli {

std::string ErrorBoxText::of(std::string message) {
    // The comparison is on the byte as unsigned: the window program compares
    // character codes, and a UTF-8 trail byte stands for a code above 127.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        message += '.';
    }
    return message;
}

} // namespace cli
