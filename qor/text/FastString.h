#pragma once

#include "qor/thread/Atomic.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace qor::text
{

// A cheap-to-copy text. Borrowed texts outlive every copy and are shared as they are; transient
// texts live only for now, so copying one makes an owned copy; owned texts share one
// reference-counted buffer. The length counts bytes; users don't rely on a terminating zero.
template <class Char> class FastString
{
public:
    FastString() : text_(emptyText()) {}
    FastString(const Char* text) { makeOwned(text, lengthOf(text)); }
    FastString(const std::basic_string<Char>& text) { makeOwned(text.data(), std::int32_t(text.size())); }

    static FastString borrowed(const Char* text, std::int32_t length)
    {
        return FastString(text, length, Kind::borrowed);
    }
    static FastString transient(const Char* text, std::int32_t length)
    {
        return FastString(text, length, Kind::transient);
    }

    FastString(const FastString& other) { copyFrom(other); }
    FastString& operator=(const FastString& other)
    {
        if (this != &other)
        {
            FastString copy(other);
            swap(copy);
        }
        return *this;
    }
    ~FastString() { release(); }

    std::int32_t length() const { return length_; }
    const Char* text() const { return text_; }
    std::basic_string_view<Char> view() const { return {text_, std::size_t(length_)}; }
    std::basic_string<Char> toStdString() const { return std::basic_string<Char>(view()); }

    // True when the byte after the text is known to be a terminating zero.
    bool isTerminated() const
    {
        return kind_ == Kind::borrowed ? text_ == emptyText() : kind_ == Kind::owned && text_[length_] == 0;
    }

    // count -1 means up to the end. Owned strings share their buffer with the substring.
    FastString substring(std::int32_t position, std::int32_t count = -1) const
    {
        position = position < 0 ? 0 : position > length_ ? length_ : position;
        const std::int32_t rest = length_ - position;
        count = count < 0 || count > rest ? rest : count;
        FastString piece(*this);
        piece.text_ += position;
        piece.length_ = count;
        return piece;
    }

    // First position at or after from where other occurs; -1 when there is none.
    std::int32_t find(const FastString& other, std::int32_t from = 0) const
    {
        if (from < 0)
            from = 0;
        for (std::int32_t at = from; at + other.length_ <= length_; ++at)
            if (std::memcmp(text_ + at, other.text_, std::size_t(other.length_) * sizeof(Char)) == 0)
                return at;
        return -1;
    }

    friend FastString operator+(const FastString& a, const FastString& b)
    {
        FastString joined;
        Char* text = joined.allocate(a.length_ + b.length_);
        std::memcpy(text, a.text_, std::size_t(a.length_) * sizeof(Char));
        std::memcpy(text + a.length_, b.text_, std::size_t(b.length_) * sizeof(Char));
        return joined;
    }

    friend bool operator==(const FastString& a, const Char* b)
    {
        return a.length_ == lengthOf(b) &&
               std::memcmp(a.text_, b, std::size_t(a.length_) * sizeof(Char)) == 0;
    }
    friend bool operator==(const FastString& a, const FastString& b) { return a.view() == b.view(); }

private:
    enum class Kind
    {
        borrowed,
        transient,
        owned
    };

    // The owned text follows the record in the same allocation, with a terminating zero.
    struct Buffer
    {
        volatile std::int32_t references;
    };

    FastString(const Char* text, std::int32_t length, Kind kind) : text_(text), length_(length), kind_(kind)
    {
    }

    static const Char* emptyText()
    {
        static const Char empty[1] = {};
        return empty;
    }

    static std::int32_t lengthOf(const Char* text)
    {
        return std::int32_t(std::char_traits<Char>::length(text));
    }

    Char* allocate(std::int32_t length)
    {
        void* memory = ::operator new(sizeof(Buffer) + (std::size_t(length) + 1) * sizeof(Char));
        buffer_ = new (memory) Buffer{1};
        Char* text = reinterpret_cast<Char*>(buffer_ + 1);
        text[length] = 0;
        text_ = text;
        length_ = length;
        kind_ = Kind::owned;
        return text;
    }

    void makeOwned(const Char* text, std::int32_t length)
    {
        std::memcpy(allocate(length), text, std::size_t(length) * sizeof(Char));
    }

    void copyFrom(const FastString& other)
    {
        switch (other.kind_)
        {
        case Kind::transient:
            makeOwned(other.text_, other.length_);
            return;
        case Kind::owned:
            thread::atomicIncrementAcquire(&other.buffer_->references);
            buffer_ = other.buffer_;
            break;
        case Kind::borrowed:
            break;
        }
        text_ = other.text_;
        length_ = other.length_;
        kind_ = other.kind_;
    }

    void release()
    {
        if (kind_ == Kind::owned && thread::atomicDecrementRelease(&buffer_->references) == 0)
            ::operator delete(buffer_);
    }

    void swap(FastString& other)
    {
        std::swap(text_, other.text_);
        std::swap(length_, other.length_);
        std::swap(kind_, other.kind_);
        std::swap(buffer_, other.buffer_);
    }

    const Char* text_ = nullptr;
    std::int32_t length_ = 0;
    Kind kind_ = Kind::borrowed;
    Buffer* buffer_ = nullptr;
};

} // namespace qor::text
