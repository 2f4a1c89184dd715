#include "platform/imaging/DescriptiveTiffTags.h"

#include "platform/imaging/Exiv2Setup.h"

#include <exiv2/exiv2.hpp>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace imaging
{

namespace
{
// How TIFFSetField takes a tag's values.
enum class SetForm
{
    OneLong,       // a uint32_t
    TwoShorts,     // two uint16_t
    Floats,        // a pointer to the tag's floats, written as rationals
    Text,          // a zero-ended string
    CountedBytes,  // a uint32_t count and a pointer to the bytes
    CountedText,   // a uint32_t count, the end zero included, and the string
    CountedShorts, // a uint32_t count and a pointer to uint16_t values
};

struct TagRule
{
    uint16_t tag;
    SetForm form;
    uint32_t count; // the values it must have; any number when 0
    // The definition given to libtiff where it does not know the tag; it keeps the name's pointer.
    TIFFDataType customType = TIFF_NOTYPE;
    const char* customName = nullptr;
};

// TIFF/EP's tags about the camera, which libtiff knows only in an EXIF directory.
constexpr uint16_t kSpectralSensitivity = 0x8824;
constexpr uint16_t kOecf = 0x8828;
constexpr uint16_t kSensingMethod = 0x9217;

// The descriptive ones among the tags Exiv2 counts as the image's own. The others describe the
// layout (strips, tiles, compression and its tables, predictor, fill order, planes) or the samples
// (count, bits, format, range, colour map, inks, transfer and response curves, YCbCr coding, colour
// filter pattern): the written pixels set those anew, and their resolution is the frame's.
constexpr TagRule kRules[] = {
    {TIFFTAG_SUBFILETYPE, SetForm::OneLong, 1},
    {TIFFTAG_PAGENUMBER, SetForm::TwoShorts, 2},
    {TIFFTAG_WHITEPOINT, SetForm::Floats, 2},
    {TIFFTAG_PRIMARYCHROMATICITIES, SetForm::Floats, 6},
    {TIFFTAG_TARGETPRINTER, SetForm::Text, 0},
    {TIFFTAG_CLIPPATH, SetForm::CountedBytes, 0},
    {TIFFTAG_XCLIPPATHUNITS, SetForm::OneLong, 1},
    {TIFFTAG_YCLIPPATHUNITS, SetForm::OneLong, 1},
    {kSpectralSensitivity, SetForm::CountedText, 0, TIFF_ASCII, "SpectralSensitivity"},
    {kOecf, SetForm::CountedBytes, 0, TIFF_UNDEFINED, "OECF"},
    {kSensingMethod, SetForm::CountedShorts, 1, TIFF_SHORT, "SensingMethod"},
};

const TagRule* RuleOf(uint16_t tag)
{
    const auto rule = std::ranges::find(kRules, tag, &TagRule::tag);
    return rule == std::end(kRules) ? nullptr : rule;
}

double LargestValueOf(SetForm form)
{
    switch (form)
    {
    case SetForm::OneLong:
        return std::numeric_limits<uint32_t>::max();
    case SetForm::Floats:
        return std::numeric_limits<float>::max();
    default:
        return std::numeric_limits<uint16_t>::max();
    }
}

bool ReadNumbers(const Exiv2::Exifdatum& item, const TagRule& rule, std::vector<double>& numbers)
{
    switch (item.typeId())
    {
    case Exiv2::unsignedByte:
    case Exiv2::unsignedShort:
    case Exiv2::unsignedLong:
        break;
    case Exiv2::unsignedRational:
        if (rule.form != SetForm::Floats)
            return false;
        break;
    default:
        return false;
    }
    const Exiv2::Value& value = item.value();
    for (long i = 0; i < item.count(); ++i)
    {
        const double number = rule.form == SetForm::Floats ? value.toFloat(i) : value.toLong(i);
        if (!value.ok() || !std::isfinite(number) || number < 0 || number > LargestValueOf(rule.form))
            return false;
        numbers.push_back(number);
    }
    return true;
}

std::optional<DescriptiveTiffTag> TagOf(const Exiv2::Exifdatum& item, const TagRule& rule)
{
    if (item.count() <= 0 || (rule.count != 0 && item.count() != static_cast<long>(rule.count)))
        return std::nullopt;
    DescriptiveTiffTag tag;
    tag.tag = rule.tag;
    switch (rule.form)
    {
    case SetForm::Text:
    case SetForm::CountedText:
        if (item.typeId() != Exiv2::asciiString)
            return std::nullopt;
        tag.bytes = item.toString();
        tag.bytes.resize(std::min(tag.bytes.size(), tag.bytes.find('\0')));
        return tag;
    case SetForm::CountedBytes:
        if (item.typeId() != Exiv2::undefined && item.typeId() != Exiv2::unsignedByte)
            return std::nullopt;
        tag.bytes.resize(item.size());
        item.copy(reinterpret_cast<Exiv2::byte*>(tag.bytes.data()), Exiv2::littleEndian);
        return tag;
    default:
        if (!ReadNumbers(item, rule, tag.numbers))
            return std::nullopt;
        return tag;
    }
}

// The obsolete SubfileType, which libtiff never writes, said as its successor says it.
std::optional<DescriptiveTiffTag> NewSubfileTypeOf(const Exiv2::Exifdatum& item)
{
    if (item.count() != 1 || item.typeId() != Exiv2::unsignedShort)
        return std::nullopt;
    constexpr long kReducedImage = 2;
    constexpr long kPage = 3;
    const long kind = item.toLong(0);
    const double bits = kind == kReducedImage ? FILETYPE_REDUCEDIMAGE : kind == kPage ? FILETYPE_PAGE : 0;
    return DescriptiveTiffTag{TIFFTAG_SUBFILETYPE, {bits}, {}};
}

bool SetTag(TIFF* tiff, const TagRule& rule, const DescriptiveTiffTag& tag)
{
    if (rule.customName != nullptr && TIFFFindField(tiff, rule.tag, TIFF_ANY) == nullptr)
    {
        TIFFFieldInfo info = {rule.tag,
                              TIFF_VARIABLE2,
                              TIFF_VARIABLE2,
                              rule.customType,
                              FIELD_CUSTOM,
                              1,
                              1,
                              const_cast<char*>(rule.customName)};
        if (TIFFMergeFieldInfo(tiff, &info, 1) != 0)
            return false;
    }
    const auto byteCount = static_cast<uint32_t>(tag.bytes.size());
    switch (rule.form)
    {
    case SetForm::OneLong:
        return TIFFSetField(tiff, rule.tag, static_cast<uint32_t>(tag.numbers[0])) == 1;
    case SetForm::TwoShorts:
        return TIFFSetField(tiff, rule.tag, static_cast<uint16_t>(tag.numbers[0]),
                            static_cast<uint16_t>(tag.numbers[1])) == 1;
    case SetForm::Floats:
    {
        const std::vector<float> floats(tag.numbers.begin(), tag.numbers.end());
        return TIFFSetField(tiff, rule.tag, floats.data()) == 1;
    }
    case SetForm::Text:
        return TIFFSetField(tiff, rule.tag, tag.bytes.c_str()) == 1;
    case SetForm::CountedBytes:
        return TIFFSetField(tiff, rule.tag, byteCount, tag.bytes.data()) == 1;
    case SetForm::CountedText:
        return TIFFSetField(tiff, rule.tag, byteCount + 1, tag.bytes.c_str()) == 1;
    case SetForm::CountedShorts:
    {
        const std::vector<uint16_t> shorts(tag.numbers.begin(), tag.numbers.end());
        return TIFFSetField(tiff, rule.tag, static_cast<uint32_t>(shorts.size()), shorts.data()) == 1;
    }
    }
    return false;
}
} // namespace

std::vector<DescriptiveTiffTag> ReadDescriptiveTiffTags(const std::string& path)
{
    PrepareExiv2();
    std::vector<DescriptiveTiffTag> tags;
    try
    {
        auto image = Exiv2::ImageFactory::open(path, false);
        if (image.get() == nullptr)
            return {};
        image->readMetadata();
        for (const Exiv2::Exifdatum& item : image->exifData())
        {
            const bool obsolete = item.tag() == TIFFTAG_OSUBFILETYPE;
            const TagRule* rule = RuleOf(obsolete ? TIFFTAG_SUBFILETYPE : item.tag());
            // The first of a tag wins, and NewSubfileType comes before the obsolete one.
            if (item.groupName() != "Image" || rule == nullptr ||
                std::ranges::find(tags, rule->tag, &DescriptiveTiffTag::tag) != tags.end())
                continue;
            if (std::optional<DescriptiveTiffTag> tag =
                    obsolete ? NewSubfileTypeOf(item) : TagOf(item, *rule))
                tags.push_back(std::move(*tag));
        }
    }
    catch (const std::exception&)
    {
        return {};
    }
    return tags;
}

bool SetDescriptiveTiffTags(TIFF* tiff, const std::vector<DescriptiveTiffTag>& tags)
{
    return std::ranges::all_of(tags,
                               [tiff](const DescriptiveTiffTag& tag)
                               {
                                   const TagRule* rule = RuleOf(tag.tag);
                                   return rule != nullptr && SetTag(tiff, *rule, tag);
                               });
}

} // namespace imaging
