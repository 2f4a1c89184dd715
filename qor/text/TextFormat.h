#pragma once

#include "qor/text/FastString.h"

#include <cstdint>
#include <vector>

namespace qor::text
{

class FormatStream;

// A format that collects its arguments through FormatStream handles and is finalized once,
// when the last handle goes away.
class TextFormat
{
public:
    TextFormat() = default;
    virtual ~TextFormat();
    TextFormat(const TextFormat&) = delete;
    TextFormat& operator=(const TextFormat&) = delete;

    virtual void add(const FastString<char>& argument) = 0;
    virtual void cancel();
    virtual FastString<char> string();

protected:
    virtual void finalize() = 0;

private:
    friend class FormatStream;
    std::int32_t handles_ = 0;
};

// Fills the numbered placeholders of a format text: "%*" the next argument, "%N" argument N
// (from 1), "%%" a percent sign, "%(...)N" a clamp that is read but not applied.
class StringTextFormat : public TextFormat
{
public:
    // The caller keeps the format text alive until the format is finalized.
    explicit StringTextFormat(const char* format);

    void add(const FastString<char>& argument) override;

protected:
    void finalize() override;
    // Receives each finished piece of output, in order.
    virtual void emitPiece(const FastString<char>& piece) = 0;

private:
    void emitArgument(std::int32_t index, std::int32_t& next);

    const char* format_;
    std::vector<FastString<char>> arguments_;
};

} // namespace qor::text
