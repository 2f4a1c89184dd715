#pragma once

#include <exception>
#include <string>

namespace qor
{

// Hook for logging an error together with a stack trace; this build keeps no such log.
void log_with_stacktrace(const char* text);

// The library's exception for programming errors and exhausted resources.
class Exception : public std::exception
{
public:
    explicit Exception(const std::string& description = "qor::Exception");
    ~Exception() override;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    const char* what() const noexcept override;
    void setDescription(const std::string& text);

private:
    std::string description_;
};

} // namespace qor
