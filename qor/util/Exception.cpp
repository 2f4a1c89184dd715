/*
 * Stores the description, passes it to the stack-trace logging hook when constructed, and returns
 * it from what().
 */
#include "qor/util/Exception.h"

namespace qor
{

void log_with_stacktrace(const char*) {}

Exception::Exception(const std::string& description) : description_(description)
{
    log_with_stacktrace(description_.c_str());
}

Exception::~Exception() = default;

// The pointer stays valid until setDescription or destruction.
const char* Exception::what() const noexcept
{
    return description_.c_str();
}

void Exception::setDescription(const std::string& text)
{
    description_ = text;
}

} // namespace qor
