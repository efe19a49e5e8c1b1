#pragma once

#include <string>

namespace cli {

// The text the window's error box shows for an error message.
class ErrorBoxText {
public:
    // A message that does not already end in punctuation gets a closing
    // period: one is appended when the message is non-empty and its last
    // byte has a code above that of "." (letters, digits, quotes, and the
    // bytes of any non-ASCII character), never after ".", "!", "-", "," or
    // a space.
    static std::string of(std::string message);
};

} // namespace cli
