#include "platform/imaging/JpegWarnings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <jpeglib.h>
// jerror.h needs jpeglib.h first.
#include <jerror.h>

namespace imaging
{

namespace
{
using enum JpegWarningEffect;

constexpr JpegWarning kWarnings[] = {
    // The file or a data segment ended before the blocks it codes: libjpeg fills them with grey.
    {JWRN_JPEG_EOF, LosesData},
    {JWRN_HIT_MARKER, LosesData},
    // A code no Huffman table holds: the bits after it no longer line up with the blocks, and what
    // libjpeg decodes from them is noise.
    {JWRN_HUFF_BAD_CODE, LosesData},
    // A bad arithmetic code: libjpeg gives zero blocks to the end of the restart interval.
    {JWRN_ARITH_BAD_CODE, LosesData},
    // A restart marker missing or out of place: libjpeg leaves intervals empty or skips data to
    // find its place again.
    {JWRN_MUST_RESYNC, LosesData},
    // Bytes between segments, common in camera files: libjpeg skips them, and no block is among
    // them.
    {JWRN_EXTRANEOUS_DATA, Harmless},
    // Progressive scans out of the usual order: AC coefficients before their DC scan, as some
    // writers send them, or a refinement at another bit than the last scan left. libjpeg decodes
    // every scan's bits as they come and pads nothing; the DC scan that proves a component is
    // looked for wherever it comes.
    {JWRN_BOGUS_PROGRESSION, Harmless},
    // A JFIF segment of a later version: it describes the density, not the samples.
    {JWRN_JFIF_MAJOR, Harmless},
    // An Adobe segment's unknown colour transform: libjpeg takes the colour space usual for the
    // count of components; every sample is decoded.
    {JWRN_ADOBE_XFORM, Harmless},
    // A sequential scan's spectral or approximation fields set: a sequential scan has one meaning,
    // and libjpeg decodes it whole.
    {JWRN_NOT_SEQUENTIAL, Harmless},
    // Rows asked past the frame's last: the caller's count, no part of the file.
    {JWRN_TOO_MUCH_DATA, Harmless},
    // A malformed colour profile segment: the profile is dropped, the samples stay.
    {JWRN_BOGUS_ICC, Harmless},
};

// Whether `message` is libjpeg's `format` with its numbers (%d, %u, %02x) filled in.
bool FilledIn(std::string_view format, std::string_view message)
{
    size_t at = 0;
    for (size_t f = 0; f < format.size(); ++f)
    {
        if (format[f] == '%' && f + 1 < format.size() && format[f + 1] != '%')
        {
            while (f + 1 < format.size() && std::isalpha(static_cast<unsigned char>(format[f])) == 0)
                ++f;
            const bool hex = format[f] == 'x';
            const size_t start = at;
            while (at < message.size() &&
                   (hex ? std::isxdigit(static_cast<unsigned char>(message[at])) != 0
                        : std::isdigit(static_cast<unsigned char>(message[at])) != 0 || message[at] == '-'))
                ++at;
            if (at == start)
                return false;
            continue;
        }
        if (format[f] == '%')
            ++f;
        if (at >= message.size() || message[at] != format[f])
            return false;
        ++at;
    }
    return at == message.size();
}
} // namespace

std::span<const JpegWarning> JpegWarnings()
{
    return kWarnings;
}

bool JpegWarningLosesData(int code)
{
    const auto* found = std::find_if(std::begin(kWarnings), std::end(kWarnings),
                                     [code](const JpegWarning& w) { return w.code == code; });
    return found == std::end(kWarnings) || found->effect == LosesData;
}

bool JpegMessageLosesData(std::string_view message)
{
    jpeg_error_mgr errors{};
    jpeg_std_error(&errors);
    for (const JpegWarning& warning : kWarnings)
        if (warning.code <= errors.last_jpeg_message &&
            FilledIn(errors.jpeg_message_table[warning.code], message))
            return warning.effect == LosesData;
    return true;
}

} // namespace imaging
